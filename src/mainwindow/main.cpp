#include "mainwindow/startup/MainProgram.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return norvel::RunMainProgram(QApplication::arguments().mid(1));
}
