// The controls of the main window at their design positions (left, top,
// width, height in pixels), with their captions and tab order.
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <iterator>

#include "app/app_title.h"
#include "app/form_font.h"
#include "app/torvel_form.h"
#include "conversion/machine_profile.h"

namespace torvel {
namespace {

// The report panel at the window's opening size.
constexpr QRect kReportPanel(8, 512, 441, 136);

// Linux controllers and CAM programs also write *.ngc and *.gcode.
constexpr const char* kGCodeFilter =
    "G Code Files (*.nc *.tap *.ncc *.ngc *.gcode);;Text Files (*.txt);;All Files (*)";

template <typename T>
T* Place(QWidget* form, const char* name, int left, int top, int width, int height) {
  T* control = new T(form);
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

QLabel* MakeLabel(QWidget* form, const char* name, int left, int top, int width, int height,
                  const char* caption) {
  QLabel* label = Place<QLabel>(form, name, left, top, width, height);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setText(caption);
  return label;
}

// Two-line captions beside the limit boxes.
QLabel* MakeWrappedLabel(QWidget* form, const char* name, int left, int top, int width, int height,
                         const char* caption) {
  QLabel* label = MakeLabel(form, name, left, top, width, height, caption);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QLineEdit* MakeEdit(QWidget* form, const char* name, int left, int top, int width, int height,
                    const char* text) {
  QLineEdit* edit = Place<QLineEdit>(form, name, left, top, width, height);
  edit->setText(text);
  // A file dropped on a box goes to the window, which takes it as input.
  edit->setAcceptDrops(false);
  return edit;
}

QPushButton* MakeButton(QWidget* form, const char* name, int left, int top, int width, int height,
                        const char* caption) {
  QPushButton* button = Place<QPushButton>(form, name, left, top, width, height);
  button->setText(caption);
  return button;
}

// Selection only: the user picks an item and cannot type.
QComboBox* MakeList(QWidget* form, const char* name, int left, int top, int width, int height,
                    const QStringList& items) {
  QComboBox* list = Place<QComboBox>(form, name, left, top, width, height);
  list->setEditable(false);
  list->addItems(items);
  return list;
}

}  // namespace

void TTorvelForm::CreateControls() {
  Label1 = MakeLabel(this, "Label1", 13, 8, 93, 13, "Original G Code File");
  Edit1 = MakeEdit(this, "Edit1", 13, 28, 348, 21, "");
  OriginalGCodeButton = MakeButton(this, "OriginalGCodeButton", 381, 28, 65, 20, "Browse");
  Label2 = MakeLabel(this, "Label2", 13, 54, 80, 13, "New G Code File");
  Edit2 = MakeEdit(this, "Edit2", 13, 73, 348, 21, "");
  NewGCodeButton = MakeButton(this, "NewGCodeButton", 381, 73, 65, 20, "Browse");
  // The status line; it grows with its text.
  Label3 = MakeLabel(this, "Label3", 8, 96, 3, 13, "");
  Label6 = MakeLabel(
      this, "Label6", 8, 116, 412, 13,
      "Arc to Straight Line conversion (because arcs must be simulated with straight segments)");
  Label4 = MakeWrappedLabel(this, "Label4", 16, 135, 97, 26, "Max Segment Length (mm)");
  Edit3 = MakeEdit(this, "Edit3", 120, 139, 121, 21, "0.1");
  Edit3->setToolTip("Maximum length of a segment simulating an arc");
  Label5 = MakeWrappedLabel(this, "Label5", 255, 135, 69, 26, "Max Arc Angle (Degrees)");
  Edit4 = MakeEdit(this, "Edit4", 328, 139, 121, 21, "1");
  Edit4->setToolTip("Maximum angle subtended by a segment around the arc centre (degrees)");
  Bevel1 = Place<QFrame>(this, "Bevel1", 8, 172, 441, 1);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Label7 = MakeLabel(this, "Label7", 8, 179, 101, 13, "Wrapping Information");
  Label8 = MakeLabel(this, "Label8", 8, 204, 90, 13, "Axis to be wrapped");
  ComboBox1 = MakeList(this, "ComboBox1", 112, 200, 105, 21, {"X", "Y"});
  Label11 = MakeLabel(this, "Label11", 248, 204, 84, 13, "Rotary Axis Name");
  ComboBox2 = MakeList(this, "ComboBox2", 344, 200, 105, 21, {"A", "B", "C"});
  Label9 = MakeLabel(this, "Label9", 8, 236, 249, 13,
                     "Z value of Wrapped Axis Centreline in Input File (mm)");
  Edit5 = MakeEdit(this, "Edit5", 272, 232, 121, 21, "");
  Label10 = MakeLabel(this, "Label10", 8, 268, 234, 13,
                      "Z Value of nominal work surface in Input File (mm)");
  Edit6 = MakeEdit(this, "Edit6", 272, 264, 121, 21, "");
  Label12 = MakeLabel(this, "Label12", 8, 300, 257, 13,
                      "Z value of Wrapped Axis Centreline in Output File (mm)");
  Edit7 = MakeEdit(this, "Edit7", 272, 296, 121, 21, "");
  WrapButton = MakeButton(this, "WrapButton", 8, 336, 75, 25, "Wrap");
  CloseButton = MakeButton(this, "CloseButton", 112, 336, 75, 25, "Close");
  HelpButton = MakeButton(this, "HelpButton", 376, 336, 75, 25, "Help");
  Label13 = MakeLabel(this, "Label13", 8, 376, 100, 13, "Arc centres (I, J, K)");
  ComboBox3 = MakeList(this, "ComboBox3", 112, 372, 145, 21,
                       {"Detect", "Absolute", "Relative to arc start"});
  ComboBox3->setToolTip(
      "Detect: relative to the arc start when the arcs fit only that reading, else absolute");
  Label16 = MakeLabel(this, "Label16", 272, 376, 64, 13, "Machine");
  QStringList machines;
  for (const TMachineProfile* p = ProfilesBegin(); p != ProfilesEnd(); ++p) machines << p->name;
  ComboBox5 = MakeList(this, "ComboBox5", 344, 372, 105, 21, machines);
  ComboBox5->setToolTip(
      "The controller the output is written for: its rotary word, decimals and line ends");
  Label14 = MakeLabel(this, "Label14", 8, 408, 100, 13, "Rotary feed rates");
  ComboBox4 = MakeList(this, "ComboBox4", 112, 404, 193, 21,
                       {"As in the input (F per minute)", "Inverse time (G93)"});
  ComboBox4->setToolTip(
      "Inverse time: each feed move gets the F that holds the programmed feed along the tool "
      "tip's path; for every controller that knows G93");
  // Below the Machine list, in the column of the buttons: the arc
  // tolerance. With it the limits above may be left empty.
  Label17 = MakeWrappedLabel(this, "Label17", 310, 400, 60, 26, "Arc tolerance (mm)");
  Edit8 = MakeEdit(this, "Edit8", 376, 404, 73, 21, "");
  Edit8->setToolTip(
      "The largest distance of an arc's segment from its arc; empty for none. With it the "
      "segment length and angle apply only when given");
  // The last run's figures, five lines; the Preview button in the column
  // of Help, beside the figures it goes with.
  Label15 = MakeLabel(this, "Label15", 8, 436, 360, 68, "");
  PreviewButton = MakeButton(this, "PreviewButton", 376, 436, 75, 25, "Preview");
  PreviewButton->setToolTip("The wrapped toolpath on its cylinder");
  PreviewButton->setEnabled(false);  // until a run has logged moves
  // Every problem of the last run with its input line; thousands scroll.
  Memo1 = Place<QPlainTextEdit>(this, "Memo1", kReportPanel.left(), kReportPanel.top(),
                                kReportPanel.width(), kReportPanel.height());
  Memo1->setReadOnly(true);
  Memo1->setAcceptDrops(false);
  Memo1->setPlaceholderText("Problems the last run found, with their input lines");

  const QFont font = FittedWindowFont(
      {Label1, Label2, Label6, Label4, Label5, Label7, Label8, Label11, Label9, Label10, Label12});
  setFont(font);
  QFont underlined = font;
  underlined.setUnderline(true);
  Label6->setFont(underlined);
  Label7->setFont(underlined);
  // The report indents its kinds with a tab; 80 pixels waste the panel.
  Memo1->setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(' '));

  QWidget* const tabOrder[] = {
      Edit1,      OriginalGCodeButton, NewGCodeButton, Edit2, Edit3, Edit4,     WrapButton,
      HelpButton, CloseButton,         ComboBox1,      Edit5, Edit6, ComboBox2, Edit7,
      ComboBox3,  ComboBox5,           ComboBox4,      Edit8,         PreviewButton, Memo1};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
    setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }
  Edit1->setFocus();
}

void TTorvelForm::StretchReportPanel() {
  // Smaller than it opened, the window hides the panel's end as it always
  // did, rather than squeezing a report that scrolls anyway.
  const QSize growth = (size() - openingSize_).expandedTo(QSize(0, 0));
  Memo1->setGeometry(kReportPanel.adjusted(0, 0, growth.width(), growth.height()));
}

void TTorvelForm::CreateDialogs() {
  OpenDialog1 = {"G Code File to Wrap", kGCodeFilter, "nc", ""};
  // Deliberately "dxf": a name typed without an extension gets ".dxf".
  SaveDialog1 = {"G Code Output Filename", kGCodeFilter, "dxf", ""};
}

}  // namespace torvel
