// Kwimp: keystroke macros for the Clarion IDE.
#include <QApplication>
#include <QDir>

#include <filesystem>

#include "app/command_line.h"
#include "app/conversion_steps.h"
#include "app/data_directory.h"
#include "app/instance_service.h"
#include "app/startup.h"
#include "editing/get_keycode.h"
#include "editing/key_code_wait_window.h"
#include "editing/kinds/browse_kinds.h"
#include "editing/kinds/update_kind.h"
#include "editing/parms_in.h"
#include "editing/update_macro.h"
#include "mainwin/main_window.h"
#include "options/ide_hooks.h"
#include "options/options_window.h"
#include "options/zero_out_kind_pos.h"
#include "platform/arguments.h"
#include "platform/conversation.h"
#include "platform/desktop.h"
#include "platform/file_name.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/sound_file.h"
#include "playback/keys/store_key_table.h"
#include "settings/profile_writes.h"
#include "store/file_use.h"
#include "ui/front_window.h"
#include "ui/icons.h"
#include "ui/progress_window.h"
#include "ui/qt_message_box.h"
#include "ui/ui_font.h"

namespace {

// The IDE offers this conversation while it runs.
constexpr char kIdeService[] = "ClarionWin";

int RunMainWindow(kwimp::desktop::Desktop& desktop, const std::string& programPath,
                  const kwimp::app::CommandLine& cmd) {
  using namespace kwimp;
  store::Store store;
  ui::QtMessageBox box;
  store::Session session(store, box, store::ExitProcess());
  expr::Evaluator evaluator;
  qt::QtClipboard clipboard;
  playback::StoreKeyTable keys(store);
  mainwin::WindowSeams seams;
  seams.parmsIn = editing::AskParameters;
  seams.offerInstanceService = app::OfferInstanceService;
  seams.onSessionEnd = [&desktop](std::function<void()> onEnd) { desktop.OnSessionEnd(std::move(onEnd)); };
  seams.updateMacro = [&](QWidget* parent) {
    const auto pickKeycode = [&session](QWidget* form) { return editing::GetKeycode(session, form); };
    editing::RunUpdateMacro({session, box, evaluator, clipboard, editing::AskParameters, pickKeycode}, parent);
  };
  mainwin::MainServices services{session, evaluator, desktop.Windows(), desktop.Keys(), clipboard,
                                 desktop.Sounds(), box, keys,
                                 [] { return conversation::IsOffered(kIdeService); }, seams};
  services.seams.importKeyCodes = [&session] {
    editing::KeyCodeWaitWindow wait(ui::FrontWindow());  // owned by the palette
    editing::ImportKeyCodes(session, wait);
  };
  // Over the palette, the window its button is on.
  services.seams.browseKinds = [&] { editing::RunBrowseKinds({session, box, clipboard}, ui::FrontWindow()); };
  // The kind form over the Options window, the window its buttons are on.
  const auto updateKind = [&](int request, store::KindRecord& kind) {
    const auto answer = editing::RunUpdateKind({session, box, clipboard}, {request, kind}, ui::FrontWindow());
    kind = answer.record;
    return answer.response;
  };
  const auto zeroOutKindPos = [&session] {
    options::ZeroOutKindPos(session, ui::ProgressWindowRunner(ui::FrontWindow()));
  };
  options::OptionsServices optionsServices{session, settings::Settings(), services.ideServiceOffered, zeroOutKindPos,
                                           updateKind, cmd.HasSwitch("X"), programPath};
  services.seams.options = [&optionsServices] { return options::RunOptions(optionsServices); };
  mainwin::RunMain(services, {programPath, cmd.HasSwitch("O")});
  return 0;
}

// A first start on this account (or after the folder was removed) gets the supplied library.
void SetUpDataDirectory(const std::string& dir, kwimp::msgbox::MessageBox& box) {
  using namespace kwimp;
  const std::string why = app::LayOutSuppliedLibrary(files::PathOf(dir), sound::ProgramDirectory() / app::kSuppliedLibraryFolder);
  if (!why.empty())
    box.Show({"Kwimp cannot set up its data directory.|" + why, "Kwimp", msgbox::Icon::kExclamation, msgbox::kOk, msgbox::kOk});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Kwimp");
  QApplication::setWindowIcon(kwimp::ui::IconNamed("KWIMP"));
  kwimp::ui::UseSansFamilyWhereTheSystemFontIsMissing();
  auto cmd = kwimp::app::CommandLineFromArguments(kwimp::arguments::Utf8Arguments(argc, argv));
  if (cmd.HasSwitch(kwimp::app::kUnhookSwitch)) {
    kwimp::settings::ProcessSettings ide;
    kwimp::settings::FindIdeSettingsFiles(ide);
    return kwimp::options::RemoveHooks({ide.cw20IniPath, ide.clarion4IniPath}) ? 0 : 1;
  }
  if (!cmd.dataDirectory) cmd.dataDirectory = kwimp::app::DefaultDataDirectory();
  // The instance service is named after the path as the system writes it (backslashes on Windows).
  const std::string programPath = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();

  kwimp::app::StartupSteps steps;
  kwimp::ui::QtMessageBox startupBox;
  kwimp::settings::SetProfileMessageBox(&startupBox);
  const auto desktop = kwimp::desktop::OpenDesktop();
  kwimp::app::AddConversionSteps(steps, {startupBox, desktop->Sounds(), kwimp::ui::ProgressWindowRunner(),
                                         kwimp::store::ExitProcess()});
  steps.changeDirectory = [&startupBox](const std::string& dir) {
    SetUpDataDirectory(dir, startupBox);
    std::error_code ec;
    std::filesystem::current_path(kwimp::files::PathOf(dir), ec);
    return !ec;
  };
  // A start that shows only the Options window offers no service, so it must not keep the name.
  steps.handOver = [&] { return kwimp::app::ClaimOrHandOver(programPath, !cmd.HasSwitch("O")); };
  steps.runMain = [&] { return RunMainWindow(*desktop, programPath, cmd); };
  return kwimp::app::RunStartup(cmd, steps);
}
