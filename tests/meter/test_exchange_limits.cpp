// Power and energy limits and their flag boxes, against the simulated meter.
#include <array>

#include "meter/Comands.h"
#include "tests/meter/meter_fixture.h"

using namespace comands;

// Fixture that ties each bit of the two limit flag bytes to its check box, so a test can set the
// boxes from a byte and read a byte back from them.
class LimitExchange : public MeterExchangeTest {
protected:
  // The boxes of flag byte A by bit 0..7, of flag byte B by bit (nullptr: none).
  std::array<TCheckBox*, 8> BoxesA() const {
    TMainForm* f = Form;
    // The array index is the bit: bit 0 is CheckBox28 and bit 7 is CheckBox21, so the box numbers
    // fall as the bits rise.
    return {f->CheckBox28, f->CheckBox27, f->CheckBox26, f->CheckBox25,
            f->CheckBox24, f->CheckBox23, f->CheckBox22, f->CheckBox21};
  }
  std::array<TCheckBox*, 8> BoxesB() const {
    TMainForm* f = Form;
    // Bits 4 and 7 of byte B have no box, so only the mask 0x6F can ever show: B = 0xFF reads back
    // as 0x6F and B = 0x90 as 0.
    return {f->CheckBox13, f->CheckBox12, f->CheckBox11, f->CheckBox10, nullptr, f->CheckBox9, f->CheckBox14, nullptr};
  }
  // What the window does before a read.
  void PrepareRead() {
    // Limit_rd only checks boxes and never clears them, so each read is preceded by this reset.
    // The power limit is zeroed too, which the failure test relies on to see that a failed read
    // leaves it at 0.
    for (auto boxes : {BoxesA(), BoxesB()})
      for (TCheckBox* b : boxes)
        if (b) b->SetChecked(false);
    Form->PowerLimit = 0;
  }
  static Byte Checked(const std::array<TCheckBox*, 8>& Boxes) {
    // Bits whose slot is nullptr stay 0, so the result holds only bits that have a box.
    Byte flags = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (Boxes[bit] && Boxes[bit]->GetChecked()) flags |= static_cast<Byte>(1 << bit);
    return flags;
  }
  static void Check(const std::array<TCheckBox*, 8>& Boxes, Byte Flags) {
    // Slots without a box are skipped, so those bits of Flags are dropped.
    for (int bit = 0; bit < 8; ++bit)
      if (Boxes[bit]) Boxes[bit]->SetChecked(Flags & (1 << bit));
  }
};

TEST_F(LimitExchange, ReadThenWriteKeepsEveryValue) {
  Meter->Update([](TMeterState& s) {
    s.LimitFlagsA = 0x08;
    s.LimitFlagsB = 0x60;
    s.PowerLimit = 1234;  // 12.34 kW
    // 0xFFFFFF is the largest value that fits the three bytes each energy limit takes on the wire.
    s.EnergyLimits = {1000000, 1, 0xFFFFFF, 0};
  });
  for (int32_t& e : Form->EnergyLimit) e = 0x7F000000;  // left over from an earlier write
  Open();
  PrepareRead();
  ASSERT_EQ(Form->Limit_rd(), 0);
  EXPECT_EQ(Form->PowerLimit, 1234);
  EXPECT_EQ(Form->Limit_Power_Edit->GetText(), FloatToStr(12.34));
  const int32_t energy[4] = {1000000, 1, 0xFFFFFF, 0};
  TEdit* edits[4] = {Form->Limit_Energy_Edit1, Form->Limit_Energy_Edit2, Form->Limit_Energy_Edit3,
                     Form->Limit_Energy_Edit4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Form->EnergyLimit[k], energy[k]) << k;
    EXPECT_EQ(edits[k]->GetText(), IntToStr(energy[k]));
  }
  EXPECT_EQ(Form->LimitFlagsA, 0x08);
  EXPECT_EQ(Form->LimitFlagsB, 0x60);
  EXPECT_EQ(Checked(BoxesA()), 0x08);
  EXPECT_EQ(Checked(BoxesB()), 0x60);

  // Zeroing the meter makes what it holds after the write come only from what Limit_wr sent.
  Meter->Update([](TMeterState& s) {
    s.LimitFlagsA = s.LimitFlagsB = 0;
    s.PowerLimit = 0;
    s.EnergyLimits = {};
  });
  ASSERT_EQ(Form->Limit_wr(), 0);
  const TBytes req = LastRequest();
  ASSERT_EQ(req.size(), 22u);
  // Between the head and the CRC: flag byte A, the power limit in two bytes low first (1234 =
  // 0x04D2 gives D2 04), four energy limits of three bytes low first (1000000 = 0x0F4240 gives 40
  // 42 0F), then flag byte B at offset 19.
  EXPECT_EQ(TBytes(req.begin() + 4, req.begin() + 20),
            (TBytes{0x08, 0xD2, 0x04, 0x40, 0x42, 0x0F, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x60}));
  const TMeterState s = Meter->GetState();
  EXPECT_EQ(s.PowerLimit, 1234);
  EXPECT_EQ(s.EnergyLimits, (std::array<std::uint32_t, 4>{1000000, 1, 0xFFFFFF, 0}));
  EXPECT_EQ(s.LimitFlagsA, 0x08);
  EXPECT_EQ(s.LimitFlagsB, 0x60);
}

TEST_F(LimitExchange, FlagBytesAndTheirBoxes) {
  struct Case {
    Byte A, B;     // on the wire
    Byte BoxesB;   // the bits of B that have boxes
  } cases[] = {{0x08, 0x60, 0x60}, {0xFF, 0x90, 0x00}, {0x10, 0xFF, 0x6F}, {0x00, 0x01, 0x01}};
  Open();
  for (const Case& c : cases) {
    Meter->Update([&](TMeterState& s) {
      s.LimitFlagsA = c.A;
      s.LimitFlagsB = c.B;
    });
    PrepareRead();
    ASSERT_EQ(Form->Limit_rd(), 0);
    EXPECT_EQ(Checked(BoxesA()), c.A);
    EXPECT_EQ(Checked(BoxesB()), c.BoxesB) << int(c.B);

    Check(BoxesA(), c.A);
    Check(BoxesB(), c.B);
    ASSERT_EQ(Form->Limit_wr(), 0);
    EXPECT_EQ(LastRequest()[4], c.A);
    EXPECT_EQ(LastRequest()[19], c.BoxesB);  // bits without a box go out as 0
  }
}

TEST_F(LimitExchange, ReadChecksBoxesAndLeavesTheOthers) {
  Meter->Update([](TMeterState& s) {
    s.LimitFlagsA = 0x08;
    s.LimitFlagsB = 0x20;
  });
  Open();
  Check(BoxesA(), 0x81);
  Check(BoxesB(), 0x41);
  ASSERT_EQ(Form->Limit_rd(), 0);
  EXPECT_EQ(Checked(BoxesA()), 0x89);  // clearing is the window's part
  EXPECT_EQ(Checked(BoxesB()), 0x61);
}

TEST_F(LimitExchange, WideValuesAreCutToTheirFields) {
  Open();
  // 0x12345 needs three bytes but the power field has two, so only 0x2345 goes out (45 23) and is
  // stored. Energy 0x1234567 keeps its low three bytes 67 45 23, and -1 goes out as FF FF FF.
  Form->PowerLimit = 0x12345;
  Form->EnergyLimit[0] = 0x1234567;
  Form->EnergyLimit[1] = -1;
  Form->EnergyLimit[2] = 0;
  Form->EnergyLimit[3] = 0x0F4240;
  ASSERT_EQ(Form->Limit_wr(), 0);
  const TBytes req = LastRequest();
  ASSERT_EQ(req.size(), 22u);
  EXPECT_EQ(TBytes(req.begin() + 5, req.begin() + 19),
            (TBytes{0x45, 0x23, 0x67, 0x45, 0x23, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 0x42, 0x0F}));
  EXPECT_EQ(Meter->GetState().PowerLimit, 0x2345);
}

TEST_F(LimitExchange, FailuresLeaveWhatTheWindowHas) {
  Meter->Update([](TMeterState& s) {
    s.LimitFlagsA = 0xFF;
    s.PowerLimit = 500;
  });
  Open();
  struct Case {
    TMeterFault Fault;
    const char* Text;
  } reads[] = {{TMeterFault::Silence(), kCountText},
               {TMeterFault::Truncated(1), kCountText},
               {TMeterFault::WrongCommand(), kCommandText},
               {TMeterFault::BadCrc(), kCrcText}};
  for (const Case& c : reads) {
    // The window state is set to known values before each failing read, so the checks below show
    // that Limit_rd changed none of it.
    PrepareRead();
    Form->Limit_Power_Edit->SetText("");
    Form->LimitFlagsA = 0x11;
    Form->LimitFlagsB = 0x22;
    for (int k = 0; k < 4; ++k) Form->EnergyLimit[k] = 100 + k;
    Meter->AddFault(c.Fault.For(0x2B));
    EXPECT_EQ(Form->Limit_rd(), 1) << c.Text;
    EXPECT_EQ(Status(), c.Text);
    EXPECT_EQ(LastMonitorLine(), "№70000 " + Meter->PortName() + " 0x2B " + c.Text);
    // Stays at the 0 that PrepareRead set, and the boxes stay cleared, since nothing of the broken
    // answer is applied.
    EXPECT_EQ(Form->PowerLimit, 0);
    EXPECT_EQ(Form->Limit_Power_Edit->GetText(), "");
    EXPECT_EQ(Checked(BoxesA()), 0);
    EXPECT_EQ(Form->LimitFlagsA, 0x11);
    EXPECT_EQ(Form->LimitFlagsB, 0x22);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Form->EnergyLimit[k], 100 + k);
  }
  // A refused write (command 0x2C) gives 1 with the common status text, and the meter keeps its
  // power limit of 500.
  Meter->AddFault(TMeterFault::Refused().For(0x2C));
  EXPECT_EQ(Form->Limit_wr(), 1);
  EXPECT_EQ(Status(), kStatusText);
  EXPECT_EQ(Meter->GetState().PowerLimit, 500);
}
