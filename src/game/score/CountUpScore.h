// Counting labels: given a new number, the label counts up to it in even steps over
// about a second instead of jumping. CountUpScore counts on from the previous target
// (the running score); CountUp always counts from zero.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace zel {

class CountUpScore : public Behaviour<CountUpScore> {
public:
    RichText* TextScore = nullptr;
    float CountFPS = 30;
    float Duration = 1;

    void UpdateText(int newValue);
    int Value() const { return 0; }
    void SetValue(int value);
    // Where the next count starts; the score keeper sets it to each new target.
    void SetPreviousValue(int value) { _previousvalue = value; }

    void RemapReferences(const CloneMap& m) override { m(TextScore); }

private:
    int _previousvalue = 0;
    std::uint64_t running_ = 0;
};

class CountUp : public Behaviour<CountUp> {
public:
    RichText* TextScore = nullptr;
    float CountFPS = 30;
    float Duration = 1;

    void UpdateText(int newValue);
    int Value() const { return 0; }
    void SetValue(int value) { UpdateText(value); }

    void RemapReferences(const CloneMap& m) override { m(TextScore); }

private:
    std::uint64_t running_ = 0;
};

}  // namespace zel
