#pragma once
// The "General" tab: the developer name, the global prefix and suffix, the two IDE menu hooks
// and the reset of window positions. Every field is saved the moment it is accepted.
#include <QWidget>
#include <functional>
#include <string>

#include "settings/process_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kwimp::options {

class GeneralPage final : public QWidget {
  Q_OBJECT
 public:
  // `programPath`: the running program, from which the hooks find the program the IDE starts.
  GeneralPage(settings::ProcessSettings& settings, std::function<void()> zeroOutKindPos, std::string programPath,
              QWidget* parent = nullptr);

  // Reads the hooks, the name and the modifiers into the fields; the boxes start unlocked, unless
  // there is no Windows program for the IDE to start, which a note then says.
  void Load();
  // Locks the hook boxes and shows the note while an IDE answers, unlocks them when none does.
  void CheckIdeRunning(bool ideAnswered);
  void FocusMe();

  QLineEdit* MeField() const { return me_; }
  QLineEdit* PrefixField() const { return prefix_; }
  QLineEdit* SuffixField() const { return suffix_; }
  QCheckBox* C4HookBox() const { return c4Hook_; }
  QCheckBox* Cw20HookBox() const { return cw20Hook_; }
  QLabel* IdeNote() const { return note_; }
  QLabel* ProgramNote() const { return programNote_; }
  QPushButton* ResetButton() const { return reset_; }

 private:
  QLineEdit* AddField(const char* prompt, int width, const char* hint, int row,
                      void (*save)(settings::ProcessSettings&, const std::string&));
  void ToggleHookOf(QCheckBox* box, const std::string& iniFile);
  void OfferReset();
  void EnableHookBoxes();

  settings::ProcessSettings& s_;
  std::function<void()> zeroOutKindPos_;
  std::string programPath_;
  bool ideLocked_ = false;       // an IDE answered
  bool programMissing_ = false;  // no Windows program for the IDE's menu
  QLineEdit* me_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  QCheckBox* c4Hook_ = nullptr;
  QCheckBox* cw20Hook_ = nullptr;
  QPushButton* reset_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* programNote_ = nullptr;
};

}  // namespace kwimp::options
