// The window as laid out at design time: every control by its designer
// name, at its position, with its caption, tab order and state.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

enum class TKind { label, edit, button, list, bevel, memo };

struct TControlRow {
  const char* name;
  TKind kind;
  QRect geometry;  // left, top, width, height
  const char* caption;
  bool enabled = true;  // before any run
};

// Captions of labels and buttons; edit boxes as they stand before the
// settings are loaded are not visible, so only the file boxes are checked.
const TControlRow kControls[] = {
    {"Label1", TKind::label, {13, 8, 93, 13}, "Original G Code File"},
    {"Edit1", TKind::edit, {13, 28, 348, 21}, ""},
    {"OriginalGCodeButton", TKind::button, {381, 28, 65, 20}, "Browse"},
    {"Label2", TKind::label, {13, 54, 80, 13}, "New G Code File"},
    {"Edit2", TKind::edit, {13, 73, 348, 21}, ""},
    {"NewGCodeButton", TKind::button, {381, 73, 65, 20}, "Browse"},
    {"Label3", TKind::label, {8, 96, 3, 13}, ""},
    {"Label6",
     TKind::label,
     {8, 116, 412, 13},
     "Arc to Straight Line conversion (because arcs must be simulated with straight segments)"},
    {"Label4", TKind::label, {16, 135, 97, 26}, "Max Segment Length (mm)"},
    {"Edit3", TKind::edit, {120, 139, 121, 21}, nullptr},
    {"Label5", TKind::label, {255, 135, 69, 26}, "Max Arc Angle (Degrees)"},
    {"Edit4", TKind::edit, {328, 139, 121, 21}, nullptr},
    {"Bevel1", TKind::bevel, {8, 172, 441, 1}, nullptr},
    {"Label7", TKind::label, {8, 179, 101, 13}, "Wrapping Information"},
    {"Label8", TKind::label, {8, 204, 90, 13}, "Axis to be wrapped"},
    {"ComboBox1", TKind::list, {112, 200, 105, 21}, nullptr},
    {"Label11", TKind::label, {248, 204, 84, 13}, "Rotary Axis Name"},
    {"ComboBox2", TKind::list, {344, 200, 105, 21}, nullptr},
    {"Label9",
     TKind::label,
     {8, 236, 249, 13},
     "Z value of Wrapped Axis Centreline in Input File (mm)"},
    {"Edit5", TKind::edit, {272, 232, 121, 21}, nullptr},
    {"Label10",
     TKind::label,
     {8, 268, 234, 13},
     "Z Value of nominal work surface in Input File (mm)"},
    {"Edit6", TKind::edit, {272, 264, 121, 21}, nullptr},
    {"Label12",
     TKind::label,
     {8, 300, 257, 13},
     "Z value of Wrapped Axis Centreline in Output File (mm)"},
    {"Edit7", TKind::edit, {272, 296, 121, 21}, nullptr},
    {"WrapButton", TKind::button, {8, 336, 75, 25}, "Wrap"},
    {"CloseButton", TKind::button, {112, 336, 75, 25}, "Close"},
    {"HelpButton", TKind::button, {376, 336, 75, 25}, "Help"},
    // Below the designed controls.
    {"Label13", TKind::label, {8, 376, 100, 13}, "Arc centres (I, J, K)"},
    {"ComboBox3", TKind::list, {112, 372, 145, 21}, nullptr},
    {"Label16", TKind::label, {272, 376, 64, 13}, "Machine"},
    {"ComboBox5", TKind::list, {344, 372, 105, 21}, nullptr},
    {"Label14", TKind::label, {8, 408, 100, 13}, "Rotary feed rates"},
    {"ComboBox4", TKind::list, {112, 404, 193, 21}, nullptr},
    {"Label17", TKind::label, {310, 400, 60, 26}, "Arc tolerance (mm)"},
    {"Edit8", TKind::edit, {376, 404, 73, 21}, nullptr},
    // What the last run found.
    {"Label15", TKind::label, {8, 436, 360, 68}, ""},
    {"PreviewButton", TKind::button, {376, 436, 75, 25}, "Preview", false},
    {"Memo1", TKind::memo, {8, 512, 441, 136}, nullptr},
};

QString Caption(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
  return {};
}

bool IsKind(QWidget* w, TKind kind) {
  switch (kind) {
    case TKind::label:
      return qobject_cast<QLabel*>(w) != nullptr;
    case TKind::edit:
      return qobject_cast<QLineEdit*>(w) != nullptr;
    case TKind::button:
      return qobject_cast<QPushButton*>(w) != nullptr;
    case TKind::list:
      return qobject_cast<QComboBox*>(w) != nullptr;
    case TKind::bevel:
      return qobject_cast<QFrame*>(w) != nullptr && !qobject_cast<QLabel*>(w) &&
             !qobject_cast<QPlainTextEdit*>(w);
    case TKind::memo:
      return qobject_cast<QPlainTextEdit*>(w) != nullptr;
  }
  return false;
}

class ControlTable : public ::testing::Test {
 protected:
  TAppFolder folder;
  TFakePlatform platform;
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());
};

TEST_F(ControlTable, EveryControlAtItsPlaceWithItsCaption) {
  for (const TControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    auto* control = form->findChild<QWidget*>(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsKind(control, row.kind));
    EXPECT_EQ(control->geometry(), row.geometry);
    if (row.caption) {
      EXPECT_EQ(Caption(control), row.caption);
    }
    EXPECT_EQ(control->isEnabled(), row.enabled);
  }
  EXPECT_EQ(form->children().size(), std::size(kControls));
}

TEST_F(ControlTable, WindowCaptionSizeAndPlace) {
  EXPECT_EQ(form->objectName(), "TorvelForm");
  // The title of its message boxes too.
  EXPECT_EQ(form->windowTitle(), "G Code Torvel Program");
  // The offscreen platform draws no frame, so the outer size is the inner:
  // the designed 416, a row of 32 each for the arc centres and the feed,
  // and 220 for the last run's figures and report.
  EXPECT_EQ(form->size(), QSize(480, 700));
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(ControlTable, TabOrder) {
  const QStringList expected = {"Edit1",          "OriginalGCodeButton",
                                "NewGCodeButton", "Edit2",
                                "Edit3",          "Edit4",
                                "WrapButton",     "HelpButton",
                                "CloseButton",    "ComboBox1",
                                "Edit5",          "Edit6",
                                "ComboBox2",      "Edit7",
                                "ComboBox3",      "ComboBox5",
                                "ComboBox4",      "Edit8",
                                "PreviewButton",
                                "Memo1"};
  QStringList order;
  QWidget* w = form->findChild<QWidget*>("Edit1");
  do {
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != form->findChild<QWidget*>("Edit1") && order.size() < 40);
  EXPECT_EQ(order, expected);
}

TEST_F(ControlTable, ListsOfferOnlyTheirItems) {
  struct TListRow {
    const char* name;
    QStringList items;
  };
  const TListRow rows[] = {
      {"ComboBox1", {"X", "Y"}},
      {"ComboBox2", {"A", "B", "C"}},
      {"ComboBox3", {"Detect", "Absolute", "Relative to arc start"}},
      {"ComboBox4", {"As in the input (F per minute)", "Inverse time (G93)"}},
      {"ComboBox5", {"generic", "linuxcnc", "grbl", "grbl-y-port", "mach3", "haas"}}};
  for (const TListRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* list = form->findChild<QComboBox*>(row.name);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, row.items);
  }
}

TEST_F(ControlTable, HintsUnderliningWrappingAndBevel) {
  EXPECT_EQ(form->Edit3->toolTip(), "Maximum length of a segment simulating an arc");
  EXPECT_EQ(form->Edit4->toolTip(),
            "Maximum angle subtended by a segment around the arc centre (degrees)");
  EXPECT_TRUE(form->Label6->font().underline());
  EXPECT_TRUE(form->Label7->font().underline());
  EXPECT_FALSE(form->Label1->font().underline());
  for (QLabel* label : {form->Label4, form->Label5}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  }
  EXPECT_EQ(form->Bevel1->frameShape(), QFrame::HLine);
}

TEST_F(ControlTable, CaptionsFitTheirLabels) {
  // The fallback font must not clip a caption at its fixed width.
  for (const TControlRow& row : kControls) {
    if (row.kind != TKind::label || std::string(row.name) == "Label3") continue;
    SCOPED_TRACE(row.name);
    auto* label = form->findChild<QLabel*>(row.name);
    const QFontMetrics metrics(label->font());
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, label->width(), 1000),
                             label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
    EXPECT_LE(needed.width(), label->width());
    EXPECT_LE(needed.height(), label->height());
  }
}

// The window grew only below the designed controls: the new ones do not
// overlap any other, and all of them stay inside the window when a desktop
// frame of up to 40 pixels takes its share of the outer size.
TEST_F(ControlTable, NewControlsBelowTheListsInsideTheWindow) {
  constexpr int kLowestListBottom = 404 + 21;  // ComboBox4
  constexpr int kFrame = 40;
  for (const char* name : {"Label15", "PreviewButton", "Memo1"}) {
    SCOPED_TRACE(name);
    const QRect box = form->findChild<QWidget*>(name)->geometry();
    EXPECT_GT(box.top(), kLowestListBottom);
    EXPECT_LE(box.left() + box.width(), form->width());
    EXPECT_LE(box.top() + box.height(), form->height() - kFrame);
    for (const TControlRow& other : kControls) {
      if (std::string(other.name) == name) continue;
      EXPECT_FALSE(box.intersects(other.geometry)) << other.name;
    }
  }
}

// The Machine list stands beside the arc centres, right of the lists'
// column and in the column of the rotary axis's list, below the designed
// controls; it overlaps none, and its longest name shows whole.
TEST_F(ControlTable, MachineListBesideTheArcCentres) {
  constexpr int kHelpButtonBottom = 336 + 25;
  for (const char* name : {"Label16", "ComboBox5"}) {
    SCOPED_TRACE(name);
    const QRect box = form->findChild<QWidget*>(name)->geometry();
    EXPECT_GT(box.top(), kHelpButtonBottom);
    for (const TControlRow& other : kControls) {
      if (std::string(other.name) == name) continue;
      EXPECT_FALSE(box.intersects(other.geometry)) << other.name;
    }
  }
  EXPECT_EQ(form->ComboBox5->x(), form->ComboBox2->x());
  EXPECT_EQ(form->ComboBox5->width(), form->ComboBox2->width());
  EXPECT_LE(form->ComboBox5->sizeHint().width(), form->ComboBox5->width());
  EXPECT_EQ(form->ComboBox5->currentText(), "generic");
}

// The longest figures a job can plausibly give fit the label: five lines,
// none clipped at its width.
TEST_F(ControlTable, LargeFiguresFitTheirLabel) {
  TRunFigures f = testing::LargestFigures();
  form->ShowRunFigures(f);
  const QStringList lines = form->Label15->text().split('\n');
  // The five of the job and the output's.
  EXPECT_EQ(lines.size(), 6);
  const QFontMetrics metrics(form->Label15->font());
  const QRect needed = metrics.boundingRect(QRect(0, 0, 10000, 10000), 0, form->Label15->text());
  EXPECT_LE(needed.width(), form->Label15->width());
  EXPECT_LE(needed.height(), form->Label15->height());
}

TEST_F(ControlTable, StatusLabelSizesItselfToItsText) {
  form->WrapButtonClick();  // both file boxes empty: aborted at once
  EXPECT_EQ(form->Label3->text(), "Conversion Aborted");
  EXPECT_EQ(form->Label3->pos(), QPoint(8, 96));
  EXPECT_GE(form->Label3->width(),
            QFontMetrics(form->Label3->font()).horizontalAdvance("Conversion Aborted"));
}

}  // namespace
}  // namespace torvel
