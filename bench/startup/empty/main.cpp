// The yardstick: a Qt window with one word in it.

#include "../FirstPaint.h"

#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const norvel::TFirstPaint firstPaint;
    QMainWindow window;
    window.setCentralWidget(new QLabel("乗り換え"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
