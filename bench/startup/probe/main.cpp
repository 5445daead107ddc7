// The route finder, which ends when its window is usable.

#include "../FirstPaint.h"
#include "mainwindow/startup/MainProgram.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const norvel::TFirstPaint firstPaint;
    return norvel::RunMainProgram({});
}
