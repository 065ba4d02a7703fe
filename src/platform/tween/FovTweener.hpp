#pragma once

#include "platform/tween/ValueTweener.hpp"

namespace tb {

class Camera;

// Changes the field of view (degrees) of the Camera on its own object.
class FovTweener : public ValueTweener<float> {
protected:
    bool ready() override;
    float read() const override;
    void write(const float& value) override;

private:
    Camera* camera() const;
};

} // namespace tb
