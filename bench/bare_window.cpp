// A bare Qt program that opens one window and leaves once it is on the screen: the
// yardstick the start of the program is measured against.
#include <iostream>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare");
    window.resize(640, 200);
    window.show();
    QTimer::singleShot(0, &application, [] {
        std::cout << "window shown" << std::endl;
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
