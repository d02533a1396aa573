// The rotary axis chosen in the window is the letter the run writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fake_platform.h"
#include "tests/test_support.h"

namespace torvel {
namespace {

using testing::FillSettings;
using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// 10 mm round a surface 20 mm above the axis is 0.5 radian: 28.6479 degrees.
TEST(RotaryAxisList, TheChosenLetterIsWritten) {
  struct Row {
    const char* chosen;
    const char* output;
    const char* move;  // the wrapped G1 X10
  };
  const Row rows[] = {{"A", "a.nc", "G1 F100 A28.6479\r\n"},
                      {"B", "b.nc", "G1 F100 B28.6479\r\n"},
                      {"C", "c.nc", "G1 F100 C28.6479\r\n"}};
  TAppFolder folder;
  TFakePlatform platform;
  auto form = MakeForm(platform, folder.Path());
  FillSettings(*form, test::ExampleSettings());
  form->Edit6->setText("20");
  folder.Write("in.nc", "G0 X0 Y0 Z20\nG1 X10 F100\nM30\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen);
    form->Edit1->setText(folder.File("in.nc"));
    form->Edit2->setText(folder.File(row.output));
    form->ComboBox2->setCurrentText(row.chosen);
    form->WrapButton->click();
    EXPECT_EQ(form->Label3->text(), "Finished");
    EXPECT_NE(folder.Read(row.output).find(row.move), std::string::npos) << folder.Read(row.output);
  }
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace torvel
