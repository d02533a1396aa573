// Lets a conversion run talk to the main window: message boxes, the status
// label, repaints while the run holds the event loop, the controls that are
// disabled while it works, and what the run leaves: figures, report, moves.
#pragma once

#include "app/form_platform.h"
#include "conversion/run.h"

namespace torvel {

class TTorvelForm;

class TQtRunHost : public TRunHost {
 public:
  // Lines listed per kind of problem in the report panel and its details.
  static constexpr std::size_t kReportLinesPerKind = 1000;

  TQtRunHost(TTorvelForm& form, TFormPlatform& platform) : form_(form), platform_(platform) {}

  void ShowWarning(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void SetStatus(const std::string& text) override;
  void Repaint(TRepaint what) override;
  void SetControlsEnabled(bool enabled) override;
  void ShowErrorReport(const TErrorReport& report) override;
  void ShowFigures(const TRunFigures& figures) override;
  TMoveLog* MoveLog() override;

 private:
  TTorvelForm& form_;
  TFormPlatform& platform_;
};

}  // namespace torvel
