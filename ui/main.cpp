#include <QApplication>

#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vorn::TForm1 form1;
    form1.show();
    return app.exec();
}
