// The machine's interrupt call: which vectors it reaches and what it leaves in the registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/machine.h"
#include "machine/registers.h"
#include "tests/support/machine_host.h"

namespace {

std::array<int16_t, 8> Words(const RegisterRecord& r) {
  return {r.ax, r.bx, r.cx, r.dx, r.bp, r.si, r.di, r.flags};
}

class InterruptTest : public testing::Test {
 protected:
  static RegisterRecord Filled(int16_t base) {
    return RegisterRecord{base,
                          static_cast<int16_t>(base + 1),
                          static_cast<int16_t>(base + 2),
                          static_cast<int16_t>(base + 3),
                          static_cast<int16_t>(base + 4),
                          static_cast<int16_t>(base + 5),
                          static_cast<int16_t>(base + 6),
                          0};
  }

  machine_host::ScriptedHost host;
  machine::Machine m{host};
};

TEST_F(InterruptTest, NumberOutsideAByteIssuesNothingAndBecomesMinusOne) {
  // 0x133 would reach the mouse driver if the number were cut to its low byte.
  for (int16_t requested :
       {int16_t{-1}, int16_t{256}, int16_t{0x133}, int16_t{32767}, int16_t{-32768}}) {
    int16_t number = requested;
    RegisterRecord in = Filled(100);
    in.ax = 1;  // show the pointer, were the driver called
    RegisterRecord out = Filled(-50);

    m.CallInterrupt(number, in, out);

    EXPECT_EQ(number, -1) << requested;
    EXPECT_EQ(Words(out), Words(Filled(-50))) << requested;
  }
  EXPECT_TRUE(host.driverCalls.empty());
  EXPECT_FALSE(m.mouse.PointerVisible());
}

TEST_F(InterruptTest, VectorWithoutAHandlerReturnsTheRegistersItWasGiven) {
  for (int16_t requested : {int16_t{0}, int16_t{0x21}, int16_t{255}}) {
    int16_t number = requested;
    const RegisterRecord in = Filled(static_cast<int16_t>(1000 + requested));
    RegisterRecord out = Filled(-50);

    m.CallInterrupt(number, in, out);

    EXPECT_EQ(number, requested);
    EXPECT_EQ(Words(out), Words(in)) << requested;
  }
}

TEST_F(InterruptTest, OnlyTheEightArithmeticAndControlFlagsAreLoaded) {
  // Carry, parity, auxiliary carry, zero, sign, trap, direction and overflow.
  constexpr std::array kLoaded = {0, 2, 4, 6, 7, 8, 10, 11};
  for (int16_t vector : {int16_t{0x10}, int16_t{0x33}}) {
    for (int bit = 0; bit < 16; ++bit) {
      int16_t number = vector;
      RegisterRecord in;
      in.ax = 0x0A;  // with the driver: set the text masks, which returns nothing
      in.flags = static_cast<int16_t>(1U << bit);
      RegisterRecord out;

      m.CallInterrupt(number, in, out);

      const bool loaded = std::find(kLoaded.begin(), kLoaded.end(), bit) != kLoaded.end();
      EXPECT_EQ(out.flags, loaded ? in.flags : 0) << "vector " << vector << ", flag bit " << bit;
    }
  }
  int16_t number = 0x21;
  RegisterRecord in;
  in.flags = -1;
  RegisterRecord out;
  m.CallInterrupt(number, in, out);
  EXPECT_EQ(static_cast<uint16_t>(out.flags), 0x0DD5);
}

}  // namespace
