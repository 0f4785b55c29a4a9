/*
 * Simulates and draws a capped set of particles in the emitter's own space. Each update emits the
 * particles that have fallen due, moves and ages the live ones, then erases the dead; drawing only
 * reads the result. Setters change what later particles are born with, except gravity, which acts
 * on live ones at once. Once emission has stopped, the remaining particles live out their time,
 * and the last one's death can take the node off its parent.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

constexpr float DEGREES = 3.14159265358979323846f / 180.0f;

// A value spread evenly within [base - var, base + var].
float spread(float base, float var) {
    // unit() is drawn even when var is 0, so a fixed value still advances the shared random
    // sequence.
    return base + var * (Random::shared().unit() * 2.0f - 1.0f);
}

float unitClamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The total is at least 1. Emission stops at this cap, so the reserved storage does not grow while
// running.
ParticleSystem::ParticleSystem(int totalParticles) : totalParticles_(std::max(1, totalParticles)) {
    particles_.reserve(static_cast<std::size_t>(totalParticles_));
}

ParticleSystem* ParticleSystem::create(int totalParticles) {
    auto* system = new ParticleSystem(totalParticles);
    system->autorelease();
    system->scheduleUpdate();
    return system;
}

ParticleSystem* ParticleSystem::createFlower() {
    ParticleSystem* s = create(250);
    s->setDuration(-1);
    s->setGravity({0, 0});
    // A variation of 360 degrees either way sends particles out in all directions.
    s->setAngle(90, 360);
    s->setSpeed(80);
    s->setSpeedVar(10);
    s->setRadialAccel(-60, 0);
    s->setTangentialAccel(15, 0);
    s->setPosVar({0, 0});
    s->setLife(4);
    s->setLifeVar(1);
    s->setStartSize(30, 10);
    s->setEndSize(-1, 0);
    s->setStartColor({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f});
    s->setEndColor({0, 0, 0, 1}, {0, 0, 0, 0});
    s->setEmissionRate(250.0f / 4.0f);
    s->setBlendAdditive(true);
    return s;
}

// Starts emission afresh and drops the living particles at once; the configured values, duration
// included, stay as they are.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Finishing with auto-removal unschedules the update, so a node added again must schedule it
    // anew. It still needs resetSystem() before it emits again.
    scheduleUpdate();
}

// Gives one particle its random starting state. The order of the draws matters: moving or adding
// one changes what a seeded run produces. The end size is drawn only when it is not negative.
void ParticleSystem::emit() {
    Particle p;
    p.timeToLive = std::max(0.0f, spread(life_, lifeVar_));
    p.position = {spread(0, posVar_.x), spread(0, posVar_.y)};
    const float angle = spread(angle_, angleVar_) * DEGREES;
    const float speed = spread(speed_, speedVar_);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = spread(radialAccel_, radialAccelVar_);
    p.tangentialAccel = spread(tangentialAccel_, tangentialAccelVar_);
    const ParticleColor start{unitClamp(spread(startColor_.r, startColorVar_.r)),
                              unitClamp(spread(startColor_.g, startColorVar_.g)),
                              unitClamp(spread(startColor_.b, startColorVar_.b)),
                              unitClamp(spread(startColor_.a, startColorVar_.a))};
    const ParticleColor end{unitClamp(spread(endColor_.r, endColorVar_.r)),
                            unitClamp(spread(endColor_.g, endColorVar_.g)),
                            unitClamp(spread(endColor_.b, endColorVar_.b)),
                            unitClamp(spread(endColor_.a, endColorVar_.a))};
    p.color = start;
    // A particle with no life would divide by zero below; it is erased in the same update anyway.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    // Rates are per second: going from 0.5 to 0 over a life of 4 s gives -0.125.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, spread(startSize_, startSizeVar_));
    if (endSize_ >= 0)
        p.deltaSize = (std::max(0.0f, spread(endSize_, endSizeVar_)) - p.size) / life;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    if (active_ && emissionRate_ > 0) {
        // At 62.5 particles per second the interval is 0.016 s. A step of 0.1 s emits six and
        // carries 0.004 s over to the next update, so the rate holds whatever the frame length.
        const float interval = 1.0f / emissionRate_;
        emitCounter_ += dt;
        while (static_cast<int>(particles_.size()) < totalParticles_ && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        // A full system forgets the waiting time, or it would emit a burst as soon as places came
        // free.
        if (static_cast<int>(particles_.size()) >= totalParticles_) emitCounter_ = 0;
        elapsed_ += dt;
        // A negative duration never ends emission. The elapsed time grows only while the system is
        // active with a positive rate.
        if (duration_ >= 0 && elapsed_ >= duration_) active_ = false;
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        // Radial acceleration points away from the emitter, tangential across it.
        Vec2 radial;
        const float distance = p.position.length();
        // At the very centre there is no outward direction, and dividing by the distance would
        // fail.
        if (distance > 0) radial = p.position / distance;
        // The outward direction turned by a quarter: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first, so the position already moves with this step's acceleration.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        p.color.r = unitClamp(p.color.r + p.deltaColor.r * dt);
        p.color.g = unitClamp(p.color.g + p.deltaColor.g * dt);
        p.color.b = unitClamp(p.color.b + p.deltaColor.b * dt);
        p.color.a = unitClamp(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Dead particles go only after the loop, as erasing inside it would upset the iteration. The
    // survivors keep their order, which is also their drawing order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Leaving the parent may drop the last reference to this node, so one is held until the
        // block ends.
        RefPtr<Node> keep(this);
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const Transform& transform) {
    if (!texture_ || particles_.empty()) return;
    TexturedQuad quad;
    quad.texture = texture_->idFor(renderer);
    if (quad.texture == NO_TEXTURE) return;
    quad.source =
        Rect(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    quad.additive = additive_;
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const Particle& p : particles_) {
        const float half = p.size / 2;
        // The quad is centred on the origin, so the local transform turns it about its middle
        // before moving it to the particle's position.
        quad.destination = Rect(-half, -half, p.size, p.size);
        const float c = std::cos(-p.rotation * DEGREES), s = std::sin(-p.rotation * DEGREES);
        Transform local{c, s, -s, c, p.position.x, p.position.y};
        quad.transform = transform * local;
        // Particle channels are kept within 0..1, so each product fits a byte. Fractions are cut
        // off: an alpha of 0.5 at full opacity gives 127.
        quad.color = Color4B(static_cast<uint8_t>(p.color.r * tint.r),
                             static_cast<uint8_t>(p.color.g * tint.g),
                             static_cast<uint8_t>(p.color.b * tint.b),
                             static_cast<uint8_t>(p.color.a * opacity * 255));
        renderer.drawTexturedQuad(quad);
    }
}

}  // namespace engine
