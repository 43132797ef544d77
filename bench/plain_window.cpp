// The start benchmark's yardstick: a plain Qt window with a title and nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Plain Qt window");
  window.resize(144, 249);
  window.show();
  return application.exec();
}
