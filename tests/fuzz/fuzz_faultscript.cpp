// The test script service/script.json: whatever it holds, taking a step gives a sound outcome and
// leaves a file that reads again.
#include "FuzzSupport.h"

#include "platform/defines/AppPath.h"
#include "platform/service/FaultScript.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

QString g_scriptPath;

void write(const QByteArray& content) {
    QFile file(g_scriptPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        Fuzz::fail("cannot write the script");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::prepare(argc, argv);
    Fuzz::isolateNetwork();
    QDir().mkpath(ZUN::Defines::AppPath::to().service());
    g_scriptPath = ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json");
    // The service reads whether there is a script once, when it starts.
    write("{}");
    Platform::Service::instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = Fuzz::bytes(data, size);
    write(content);

    Platform::FaultScript script(g_scriptPath);
    script.journalEnabled();
    script.noManager();
    script.noNotificationCenter();
    const QJsonObject commands = script.switches().value(QStringLiteral("commands")).toObject();

    // Only keys that no handler takes, so a step never runs a real command.
    Platform::Service& service = Platform::Service::instance();
    int asked = 0;
    for (auto it = commands.constBegin(); it != commands.constEnd() && asked < 8; ++it, ++asked) {
        const QString key = it.key();
        script.peek(key);
        const QUuid id(key);
        if (!id.isNull() && !service.takesSecondGeneration(id))
            service.secondGeneration(id, QJsonObject());
        else if (id.isNull() && !service.takesClassic(key))
            service.classic(key, QJsonObject());
    }
    write(content);
    for (auto it = commands.constBegin(); it != commands.constEnd(); ++it)
        script.take(it.key());
    return 0;
}
