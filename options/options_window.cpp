#include "options/options_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "options/pages/general_page.h"
#include "options/pages/kinds_page.h"

namespace kwimp::options {

OptionsWindow::OptionsWindow(OptionsServices services, QWidget* parent) : QDialog(parent), s_(std::move(services)) {
  setWindowTitle(tr("Kwimp Options"));
  tabs_ = new QTabWidget(this);
  general_ = new GeneralPage(s_.settings, s_.zeroOutKindPos, s_.programPath, tabs_);
  kinds_ = new KindsPage(s_.session, s_.updateKind, tabs_);
  tabs_->addTab(general_, tr("General"));
  tabs_->addTab(kinds_, tr("Kinds of Kwimps"));
  close_ = new QPushButton(tr("Close"), this);
  exit_ = new QPushButton(tr("Exit"), this);
  for (QPushButton* b : {close_, exit_}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close_);
  buttons->addWidget(exit_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(tabs_);
  column->addLayout(buttons);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(exit_, &QPushButton::clicked, this, [this] {
    exitChosen_ = true;
    reject();
  });
  connect(kinds_, &KindsPage::closeRequested, this, &QDialog::reject);
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &OptionsWindow::CheckIdeRunning);
}

OptionsWindow::~OptionsWindow() { Finish(); }

bool OptionsWindow::Open() {
  QWidget* active = QApplication::activeWindow();
  if (active && active != this) {
    hidden_ = active;
    active->hide();
  }
  general_->Load();
  if (!tookKindFile_) tookKindFile_ = s_.session.files.Take(store::File::Kind);
  if (s_.reduced) {
    close_->hide();
    tabs_->setTabVisible(tabs_->indexOf(kinds_), false);
  }
  CheckIdeRunning();
  if (!kinds_->Fill()) return false;
  general_->FocusMe();
  timer_.start();
  return true;
}

void OptionsWindow::CheckIdeRunning() { general_->CheckIdeRunning(s_.ideAnswers && s_.ideAnswers()); }

void OptionsWindow::Finish() {
  timer_.stop();
  if (hidden_) hidden_->show();
  hidden_ = nullptr;
  if (tookKindFile_) s_.session.files.Give(store::File::Kind);
  tookKindFile_ = false;
  s_.settings.responseCode = settings::kRequestCancelled;
}

bool RunOptions(const OptionsServices& services) {
  OptionsWindow window(services);
  if (window.Open()) window.exec();
  window.Finish();
  return window.ExitChosen();
}

}  // namespace kwimp::options
