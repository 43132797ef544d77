// Kwimp: keystroke macros for the Clarion IDE.
#include <unistd.h>

#include <QApplication>

#include "app/command_line.h"
#include "app/instance_service.h"
#include "app/startup.h"
#include "mainwin/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Kwimp");
  const auto cmd = kwimp::app::CommandLineFromArguments(argc, argv);
  const std::string programPath = QCoreApplication::applicationFilePath().toStdString();

  kwimp::app::StartupSteps steps;
  steps.changeDirectory = [](const std::string& dir) { return chdir(dir.c_str()) == 0; };
  steps.handOver = [&] { return kwimp::app::HandOverToRunningInstance(programPath); };
  steps.runMain = [&] {
    return kwimp::mainwin::RunMain({.programPath = programPath, .optionsOnly = cmd.HasSwitch("O")});
  };
  return kwimp::app::RunStartup(cmd, steps);
}
