#include "options/pages/general_page.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "options/ide_hooks.h"
#include "platform/file_name.h"
#include "platform/text.h"
#include "settings/general_settings.h"

namespace kwimp::options {
namespace {

constexpr char kIdeNote[] = "To setup or remove Kwimp from the CW2.003 or C4 menu, end all Clarion IDEs first.";

std::string Trimmed(const std::string& path) { return std::string(text::TrimRight(path)); }

}  // namespace

GeneralPage::GeneralPage(settings::ProcessSettings& settings, std::function<void()> zeroOutKindPos, std::string programPath,
                         QWidget* parent)
    : QWidget(parent), s_(settings), zeroOutKindPos_(std::move(zeroOutKindPos)), programPath_(std::move(programPath)) {
  auto* grid = new QGridLayout(this);
  me_ = AddField("Me:", settings::kMeWidth, "Name of Developer using this Kwimp", 0, &settings::SaveMe);
  prefix_ = AddField("Pfx:", settings::kModifierWidth, "Prefix all Kwimps with this", 1, &settings::SavePrefix);
  suffix_ = AddField("Sfx:", settings::kModifierWidth, "Suffix all Kwimps with this", 2, &settings::SaveSuffix);
  c4Hook_ = new QCheckBox(tr("Integrated Into C4 IDE Menu"), this);
  cw20Hook_ = new QCheckBox(tr("Integrated Into CW20 IDE Menu"), this);
  cw20Hook_->setToolTip(tr("Add/Remove IDE Menu Hooks"));
  reset_ = new QPushButton(tr("Reset Window Positions"), this);
  reset_->setAutoDefault(false);  // Enter accepts a field; it must not open the reset menu
  note_ = new QLabel(tr(kIdeNote), this);
  note_->setWordWrap(true);
  note_->hide();
  programNote_ = new QLabel(this);
  programNote_->setWordWrap(true);
  programNote_->hide();
  grid->addWidget(c4Hook_, 3, 1);
  grid->addWidget(cw20Hook_, 4, 1);
  grid->addWidget(reset_, 5, 1, Qt::AlignLeft);
  grid->addWidget(note_, 6, 0, 1, 2);
  grid->addWidget(programNote_, 7, 0, 1, 2);
  grid->setRowStretch(8, 1);
  // The file decides what a click does, so the box's own flip is undone by ToggleHookOf.
  connect(c4Hook_, &QCheckBox::clicked, this, [this] { ToggleHookOf(c4Hook_, s_.clarion4IniPath); });
  connect(cw20Hook_, &QCheckBox::clicked, this, [this] { ToggleHookOf(cw20Hook_, s_.cw20IniPath); });
  connect(reset_, &QPushButton::clicked, this, &GeneralPage::OfferReset);
}

QLineEdit* GeneralPage::AddField(const char* prompt, int width, const char* hint, int row,
                                 void (*save)(settings::ProcessSettings&, const std::string&)) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* field = new QLineEdit(this);
  auto* label = new QLabel(tr(prompt), this);
  label->setBuddy(field);
  field->setMaxLength(width);
  field->setToolTip(tr(hint));
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  // Accepted: Enter in the field, or leaving it changed.
  const auto accept = [this, field, save] {
    save(s_, field->text().toStdString());
    field->setModified(false);
  };
  connect(field, &QLineEdit::returnPressed, this, accept);
  connect(field, &QLineEdit::editingFinished, this, [field, accept] {
    if (field->isModified()) accept();
  });
  return field;
}

void GeneralPage::Load() {
  cw20Hook_->setChecked(HookPresent(Trimmed(s_.cw20IniPath)));
  c4Hook_->setChecked(HookPresent(Trimmed(s_.clarion4IniPath)));
  settings::LoadMe(s_);
  settings::LoadPrefixAndSuffix(s_);
  me_->setText(QString::fromStdString(std::string(text::TrimRight(s_.me))));
  prefix_->setText(QString::fromStdString(std::string(text::TrimRight(s_.prefix))));
  suffix_->setText(QString::fromStdString(std::string(text::TrimRight(s_.suffix))));
  for (QLineEdit* f : {me_, prefix_, suffix_}) f->setModified(false);
  const HookEntry entry = MakeHookEntry(programPath_, std::filesystem::current_path().string());
  programMissing_ = entry.programMissing;
  programNote_->setText(QString::fromStdString(entry.refusal));
  programNote_->setVisible(programMissing_);
  ideLocked_ = false;
  note_->hide();
  EnableHookBoxes();
}

void GeneralPage::EnableHookBoxes() {
  c4Hook_->setEnabled(!ideLocked_ && !programMissing_);
  cw20Hook_->setEnabled(!ideLocked_ && !programMissing_);
}

void GeneralPage::FocusMe() { me_->setFocus(); }

void GeneralPage::CheckIdeRunning(bool ideAnswered) {
  const LockChange change = options::CheckIdeRunning(ideAnswered, ideLocked_);
  if (change == LockChange::kNone) return;
  ideLocked_ = change == LockChange::kLock;
  note_->setVisible(ideLocked_);
  EnableHookBoxes();
}

void GeneralPage::ToggleHookOf(QCheckBox* box, const std::string& iniFile) {
  const std::string file = Trimmed(iniFile);
  const HookEntry entry = MakeHookEntry(programPath_, files::Utf8Name(std::filesystem::current_path()));
  if (!HookPresent(file) && entry.commandLine.empty())
    QMessageBox::warning(this, tr("Kwimp"), QString::fromStdString(entry.refusal));
  // The box shows what the file holds, also when it did not take the change.
  box->setChecked(ToggleHook(file, entry).hooked);
}

void GeneralPage::OfferReset() {
  QMenu menu(this);
  QAction* reset = menu.addAction(tr("Reset Window Positions"));
  menu.addAction(tr("Cancel Reset"));
  if (menu.exec(QCursor::pos()) == reset && zeroOutKindPos_) zeroOutKindPos_();
}

}  // namespace kwimp::options
