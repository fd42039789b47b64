// The count routine shared by both labels: a drop shows the lower value in one step; a
// rise goes in steps of ceiling(difference / (steps per second x duration)).
#include "game/score/CountUpScore.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zel {

namespace {

Routine CountTo(RichText* label, int from, int newValue, float countFPS, float duration) {
    const WaitForSeconds step{1.f / countFPS};
    int p = from;
    while (p > newValue) {
        p = newValue;
        if (label) label->text = std::to_string(p);
        co_await step;
    }
    if (p < newValue) {
        const int s = static_cast<int>(std::ceil(static_cast<float>(newValue - p) / (countFPS * duration)));
        while (p < newValue) {
            p = std::min(p + s, newValue);
            if (label) label->text = std::to_string(p);
            co_await step;
        }
    }
}

}  // namespace

void CountUpScore::UpdateText(int newValue) {
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(CountTo(TextScore, _previousvalue, newValue, CountFPS, Duration));
}

void CountUpScore::SetValue(int value) {
    UpdateText(value);
    _previousvalue = value;
}

void CountUp::UpdateText(int newValue) {
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(CountTo(TextScore, 0, newValue, CountFPS, Duration));
}

}  // namespace zel
