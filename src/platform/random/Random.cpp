/*
 * One process-wide state of four words feeds all the draws here: Seed fills it, NextBits steps it,
 * and the other draws turn its output into ints, floats or points. Each draw moves the shared
 * state, so an added or dropped draw changes all later ones. Before Seed is called, the words
 * start from fixed non-zero values.
 */
#include "platform/random/Random.h"

namespace Platform {

namespace {

struct RandomState {
    std::uint32_t seed = 0;
    std::uint32_t s[4] = {1, 2, 3, 4};
};

RandomState& State() {
    static RandomState state;
    return state;
}

// k must lie in 1..31, as a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x as well, so repeated calls give different words; the mixing is one-to-one, so Seed
// never leaves all four words zero, a state xoshiro cannot leave.
std::uint32_t SplitMix(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    RandomState& st = State();
    st.seed = seed;
    std::uint32_t x = seed;
    for (std::uint32_t& word : st.s) {
        word = SplitMix(x);
    }
}

std::array<std::uint32_t, 4> Random::Words() {
    const RandomState& st = State();
    return {st.s[0], st.s[1], st.s[2], st.s[3]};
}

std::uint32_t Random::CurrentSeed() {
    return State().seed;
}

std::uint32_t Random::NextBits() {
    std::uint32_t* s = State().s;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    // Kept before s[1] changes; the update needs the old value.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened first, since max - min can overflow an int. The product's high half is below span:
    // for [2, 5) and bits 0x80000000, offset is 1 and the result 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float Random::Value() {
    // 24 bits fit a float exactly.
    return static_cast<float>(NextBits() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    // Points in the cube's corners are thrown away, so the number of draws varies.
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace Platform
