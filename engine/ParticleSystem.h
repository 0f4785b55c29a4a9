#pragma once
// ParticleSystem: an emitter of small textured particles that fly out, turn, change colour and
// size, and die. ParticleSystem::createFlower() is the flower-like preset of the splash burst.
//
//   auto* burst = engine::ParticleSystem::createFlower();
//   burst->setTexture(engine::TextureCache::shared().addImage("particles/PartikelPindo.png"));
//   burst->setSpeed(200); burst->setSpeedVar(20);
//   burst->setLife(1); burst->setLifeVar(0.2f);
//   burst->setDuration(1);                    // emits for 1 s (-1: for ever)
//   burst->setAutoRemoveOnFinish(true);       // leaves its parent once the last particle dies
//   layer->addChild(burst);
//
// Particles live in the emitter's own space (the emitter's position is their origin). Every
// random draw comes from engine::Random::shared(), so a seeded run repeats exactly. A "var"
// value spreads its base value evenly by up to that much either way.
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

class ParticleSystem : public Node {
  public:
    static ParticleSystem* create(int totalParticles);
    // Petals circling out from the centre: 250 particles of life 4 s, speed 80, turning inwards
    // with a slight swirl, grey-to-white colours fading to black, glowing (additive).
    static ParticleSystem* createFlower();

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        ParticleColor color, deltaColor;  // delta: per second
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
    const TexturePtr& getTexture() const { return texture_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setSpeed(float v) { speed_ = v; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeed() const { return speed_; }
    float getSpeedVar() const { return speedVar_; }
    void setLife(float v) { life_ = v; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float degrees, float var) { angle_ = degrees, angleVar_ = var; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    void setRadialAccel(float v, float var) { radialAccel_ = v, radialAccelVar_ = var; }
    void setTangentialAccel(float v, float var) { tangentialAccel_ = v, tangentialAccelVar_ = var; }
    void setStartSize(float v, float var) { startSize_ = v, startSizeVar_ = var; }
    // A negative end size keeps each particle at its start size.
    void setEndSize(float v, float var) { endSize_ = v, endSizeVar_ = var; }
    void setStartColor(const ParticleColor& c, const ParticleColor& var) {
        startColor_ = c, startColorVar_ = var;
    }
    void setEndColor(const ParticleColor& c, const ParticleColor& var) {
        endColor_ = c, endColorVar_ = var;
    }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    // Particles per second; the preset's rate is the total divided by the life.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    int getTotalParticles() const { return totalParticles_; }
    // Additive particles brighten what is below them (the flower preset's glow).
    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Emitting (false once the duration has passed or after stopSystem()).
    bool isActive() const { return active_; }
    void stopSystem() { active_ = false; }
    void resetSystem();
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    explicit ParticleSystem(int totalParticles);

  private:
    void emit();

    TexturePtr texture_;
    int totalParticles_;
    std::vector<Particle> particles_;
    float duration_ = -1;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    bool additive_ = false;
    float speed_ = 0, speedVar_ = 0, life_ = 1, lifeVar_ = 0, angle_ = 90, angleVar_ = 0;
    Vec2 gravity_, posVar_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startSize_ = 10, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    ParticleColor startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
};

}  // namespace engine
