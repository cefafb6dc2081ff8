// The generator against an independent reference: the standard library's
// MT19937 loaded with the state that the 1998 seeding fills in.
#include "Particle.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

const uint32_t seedMultiplier = 69069u;
const uint32_t defaultSeed = 4357u;
// Three regenerations: outputs 1, 625 and 1249 start one each.
const int outputsCompared = 3 * 624 + 10;

// A standard generator whose next output is the 1998 generator's first after
// sgenrand(seed): the 624 words of the seeding recurrence, then the position,
// 624, which makes it regenerate before the first output.
std::mt19937 referenceFor(uint32_t seed) {
    std::stringstream words;
    uint32_t word = seed;
    for (int k = 0; k < 624; k++) {
        words << word << ' ';
        word = seedMultiplier * word;
    }
    words << 624;
    std::mt19937 reference;
    words >> reference;
    EXPECT_FALSE(words.fail());
    return reference;
}

void expectMatchesReference(std::mt19937 reference) {
    for (int n = 1; n <= outputsCompared; n++) {
        uint32_t expected = reference();
        ASSERT_EQ(genrand(), expected) << "output " << n;
    }
}

double scaleToUnitInterval() {
    // 2^-32 + 2^-64, written as its bit pattern rather than as a decimal.
    const uint64_t bits = 0x3DF0000000100000ull;
    double scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return scale;
}

// Runs first (ctest gives every test its own process, and gtest keeps the
// declaration order within one): the generator has not been used yet.
TEST(Generator, UnseededSeedsItselfWith4357) {
    expectMatchesReference(referenceFor(defaultSeed));
}

TEST(Generator, SeedingWith4357GivesTheUnseededSequence) {
    genrand(); // leave the start of the sequence, so that seeding must restart it
    sgenrand(defaultSeed);
    expectMatchesReference(referenceFor(defaultSeed));
}

TEST(Generator, OtherSeedsMatchTheReferenceAcrossRegenerations) {
    for (uint32_t seed : {1u, 2u, 0x80000000u, 0xffffffffu, 19650218u}) {
        SCOPED_TRACE(seed);
        sgenrand(seed);
        expectMatchesReference(referenceFor(seed));
    }
}

TEST(Generator, RealsAreTheWordsScaledOnce) {
    sgenrand(defaultSeed);
    std::mt19937 reference = referenceFor(defaultSeed);
    const double scale = scaleToUnitInterval();
    for (int n = 1; n <= outputsCompared; n++) {
        double expected = (double)reference() * scale;
        double real = genrand2();
        ASSERT_EQ(real, expected) << "output " << n;
        ASSERT_GE(real, 0.0);
        ASSERT_LE(real, 1.0);
    }
}

TEST(Generator, ZeroMapsToZero) {
    // Seed 0 fills the state with zeros, which twist and temper to 0.
    sgenrand(0u);
    for (int n = 0; n < 700; n++)
        ASSERT_EQ(genrand2(), 0.0);
}

TEST(Generator, AllOnesMapsToOne) {
    // Found by a search over seeds: the 531st output after this seed is 0xffffffff.
    const uint32_t seed = 17886978u;
    const int allOnesOutput = 531;
    std::mt19937 reference = referenceFor(seed);
    sgenrand(seed);
    for (int n = 1; n < allOnesOutput; n++) {
        reference();
        genrand2();
    }
    ASSERT_EQ(reference(), 0xffffffffu);
    EXPECT_EQ(genrand2(), 1.0);
}

} // namespace
