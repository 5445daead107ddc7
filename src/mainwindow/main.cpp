#include "mainwindow/startup/MainProgram.h"
#include "platform/Process.h"

#include <QApplication>

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return norvel::RunMainProgram(QApplication::arguments().mid(1));
}
