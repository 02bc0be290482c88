// The anchor of the start-up bench: a minimal Qt program that waits, before it ends, as long as
// the programs wait before they run their command.

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    return app.exec();
}
