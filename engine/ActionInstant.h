#pragma once
// Actions that happen at one instant: they run on the tick they are reached (in a sequence, at
// their exact moment, in order).
#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);

  protected:
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}
    std::function<void()> callback_;
};

class Show : public ActionInstant {
  public:
    static Show* create();

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();

  protected:
    void execute() override;
};

// Removes the node from its parent, stopping its actions (this one included) and timers.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();

  protected:
    void execute() override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);

  protected:
    void execute() override;

  private:
    explicit Place(const Vec2& position) : position_(position) {}
    Vec2 position_;
};

}  // namespace engine
