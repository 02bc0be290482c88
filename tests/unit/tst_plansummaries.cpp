#include "TestHome.h"

#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/service/CacheDatabase.h"
#include "platform/service/PlanStore.h"
#include "platform/service/PlanSummaries.h"
#include "platform/service/StateDigest.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::PlanStore;

namespace {

constexpr int PlanCount = 40;

QString nameOf(int index) {
    return QStringLiteral("Plan %1").arg(index, 2, 10, QLatin1Char('0'));
}

QByteArray xmlOf(const QUuid& id, const QString& name) {
    ZUN::Info::Plan::BackupFile plan;
    plan.setId(id);
    plan.setName(name);
    return plan.toXml().toUtf8();
}

QStringList namesOf(const QList<ZUN::Info::Plan::PlanObject>& plans) {
    QStringList names;
    for (const auto& plan : plans)
        names << plan.displayName();
    return names;
}

// The count of summaries the cache database holds, read as another program would.
int rememberedCount() {
    int count = 0;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        database.setDatabaseName(Platform::CacheDatabase::path());
        QSqlQuery query(database);
        if (database.open() && query.exec(QStringLiteral("select count(*) from plan_summaries")) &&
            query.next())
            count = query.value(0).toInt();
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return count;
}

} // namespace

// Lookups by name and lists of many plan files go through the remembered summaries: they follow
// every change of a plan file, read every plan again from a damaged memory, and forget plans that
// are gone.
class TestPlanSummaries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    void init() {
        QDir(ZUN::Defines::AppPath::to().plans()).removeRecursively();
        QFile::remove(Platform::CacheDatabase::path());
        QDir().mkpath(ZUN::Defines::AppPath::to().plans());
        m_ids.clear();
        for (int i = 0; i < PlanCount; ++i) {
            const QUuid id = QUuid::createUuid();
            m_ids << id;
            QVERIFY(write(id, nameOf(i)));
        }
        // The first walk reads every file and remembers what it found.
        QCOMPARE(Platform::Service::instance().parts().plans().list().size(), PlanCount);
        QCOMPARE(rememberedCount(), PlanCount);
    }

    void namedLookupFollowsEdits_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("inPlace");
        // "Plan 07" -> "Plan 7x": the same size, so only the time tells.
        QTest::newRow("same size, in place") << QStringLiteral("Plan 7x") << true;
        QTest::newRow("longer, in place") << QStringLiteral("Another plan") << true;
        QTest::newRow("replaced") << QStringLiteral("Plan 7x") << false;
    }
    void namedLookupFollowsEdits() {
        QFETCH(QString, newName);
        QFETCH(bool, inPlace);
        const QUuid id = m_ids.at(7);
        QList<ZUN::Info::Plan::PlanObject> found =
            Platform::Service::instance().parts().plans().listNamed(nameOf(7));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id(), id);
        QCOMPARE(Platform::Service::instance().parts().plans().listNamed(nameOf(8)).first().id(),
                 m_ids.at(8));

        QFile file(PlanStore::fileFor(id));
        if (inPlace) {
            const QDateTime before = QFileInfo(file).lastModified();
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            file.write(xmlOf(id, newName));
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(before.addSecs(-60), QFileDevice::FileModificationTime));
            file.close();
        } else {
            QVERIFY(file.remove());
            QVERIFY(write(id, newName));
        }
        QVERIFY(Platform::Service::instance().parts().plans().listNamed(nameOf(7)).isEmpty());
        found = Platform::Service::instance().parts().plans().listNamed(newName);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id(), id);
        QCOMPARE(Platform::Service::instance().parts().plans().listNamed(nameOf(8)).first().id(),
                 m_ids.at(8));
        QCOMPARE(namesOf(Platform::Service::instance().parts().plans().list()).count(newName), 1);
    }

    // A save remembers the summary of the file it wrote with that file's own stamp: an edit that
    // replaced the file before the summary was stored leaves a summary that is read again, not one
    // that looks fresh while it tells of the file before.
    void summaryOfAReplacedFileNeverLooksFresh() {
        const QUuid id = m_ids.at(3);
        QVERIFY(QFile::remove(PlanStore::fileFor(id)));
        QVERIFY(write(id, QStringLiteral("Saved")));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(PlanStore::fileFor(id)).constData(), &status), 0);
        const Platform::PlanSummaries::Stamp written = Platform::PlanSummaries::stampOf(status);
        ZUN::Info::Plan::BackupFile saved;
        saved.setId(id);
        saved.setName(QStringLiteral("Saved"));

        QVERIFY(QFile::remove(PlanStore::fileFor(id)));
        QVERIFY(write(id, QStringLiteral("Replaced by a later edit")));
        {
            Platform::PlanSummaries summaries;
            summaries.store(id, written, saved);
            summaries.save();
        }
        QVERIFY(Platform::Service::instance().parts().plans().listNamed(QStringLiteral("Saved")).isEmpty());
        QCOMPARE(Platform::Service::instance()
                     .parts()
                     .plans()
                     .listNamed(QStringLiteral("Replaced by a later edit"))
                     .size(),
                 1);
        QCOMPARE(namesOf(Platform::Service::instance().parts().plans().list()).count(QStringLiteral("Saved")),
                 0);
    }

    // Two plans of one name are both found, oldest first, whichever was remembered before.
    void namedLookupFindsEveryPlanOfTheName() {
        QVERIFY(write(m_ids.at(30), nameOf(3)));
        const QList<ZUN::Info::Plan::PlanObject> found =
            Platform::Service::instance().parts().plans().listNamed(nameOf(3));
        QCOMPARE(found.size(), 2);
        QVERIFY(found.at(0).id() == m_ids.at(3) || found.at(0).id() == m_ids.at(30));
        QVERIFY(found.at(0).id() != found.at(1).id());
        QVERIFY(Platform::Service::instance().parts().plans().listNamed(QStringLiteral("Plan")).isEmpty());
        QVERIFY(Platform::Service::instance().parts().plans().listNamed(QString()).isEmpty());
    }

    // A name is found only whole and exactly as written, whether the plan is read from its file
    // or from the memory: not in another case, not by a part of it, not as a pattern.
    void namedLookupMatchesTheWholeName_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        const QString accented = QStringLiteral("Sauvegarde d\u00e9t\u00e9 \u65e5\u672c");
        QTest::newRow("the same") << accented << accented << true;
        QTest::newRow("another case") << accented << accented.toUpper() << false;
        QTest::newRow("a part") << accented << QStringLiteral("Sauvegarde") << false;
        QTest::newRow("a longer name") << QStringLiteral("Plan") << QStringLiteral("Plan 1") << false;
        QTest::newRow("a space more") << QStringLiteral("Plan x") << QStringLiteral("Plan x ") << false;
        QTest::newRow("quotes") << QStringLiteral("it's \"x\"") << QStringLiteral("it's \"x\"") << true;
        QTest::newRow("a pattern") << QStringLiteral("Plan 7x") << QStringLiteral("Plan 7%") << false;
        QTest::newRow("an empty name") << QString() << QStringLiteral("") << true;
    }
    void namedLookupMatchesTheWholeName() {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        const QUuid id = m_ids.at(9);
        QVERIFY(write(id, stored));
        for (const char* from : {"file", "memory"}) {
            const QList<ZUN::Info::Plan::PlanObject> plans =
                Platform::Service::instance().parts().plans().listNamed(asked);
            QVERIFY2(plans.size() == (found ? 1 : 0), from);
            if (found)
                QVERIFY2(plans.first().id() == id, from);
        }
        QCOMPARE(Platform::Service::instance().parts().plans().listNamed(nameOf(8)).size(), 1);
    }

    // Cut short anywhere, or with garbage in place of its pages (a file changed in place by
    // something else), the memory is no memory: every plan is read from its file again, and the
    // memory made anew.
    void damagedMemoryIsReadAgain_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("garbageAt");
        QTest::addColumn<int>("garbageSize");
        QTest::newRow("empty") << 0 << -1 << 0;
        QTest::newRow("header only") << 100 << -1 << 0;
        QTest::newRow("cut in the table") << -2 << -1 << 0;
        QTest::newRow("cut in the last entry") << -3 << -1 << 0;
        QTest::newRow("garbage over the first page") << -1 << 0 << 4096;
        QTest::newRow("garbage over a middle page") << -1 << 4096 << 4096;
    }
    void damagedMemoryIsReadAgain() {
        QFETCH(int, keep);
        QFETCH(int, garbageAt);
        QFETCH(int, garbageSize);
        QFile file(Platform::CacheDatabase::path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (garbageAt >= 0) {
            QVERIFY(size >= garbageAt + garbageSize);
            QVERIFY(file.seek(garbageAt));
            QCOMPARE(file.write(QByteArray(garbageSize, char(0xa5))), qint64(garbageSize));
        } else {
            QVERIFY(file.resize(keep >= 0 ? keep : keep == -2 ? size / 2 : size + keep));
        }
        file.close();
        // Read as the next run reads it.
        Platform::StateDigest::forgetRun();
        const int damaged = PlanCount / 2;
        const QList<ZUN::Info::Plan::PlanObject> found =
            Platform::Service::instance().parts().plans().listNamed(nameOf(damaged));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id(), m_ids.at(damaged));
        QStringList expected;
        for (int i = 0; i < PlanCount; ++i)
            expected << nameOf(i);
        QStringList names = namesOf(Platform::Service::instance().parts().plans().list());
        names.sort();
        QCOMPARE(names, expected);
        QCOMPARE(rememberedCount(), PlanCount);
    }

    void goneFilesAreForgotten() {
        QVERIFY(QFile::remove(PlanStore::fileFor(m_ids.at(5))));
        QVERIFY(QFile::remove(PlanStore::fileFor(m_ids.at(6))));
        // A lookup of one name keeps what it did not see; a walk through every plan forgets.
        QVERIFY(Platform::Service::instance().parts().plans().listNamed(nameOf(5)).isEmpty());
        QCOMPARE(Platform::Service::instance().parts().plans().list().size(), PlanCount - 2);
        QCOMPARE(rememberedCount(), PlanCount - 2);
        QVERIFY(write(m_ids.at(5), QStringLiteral("Back again")));
        QCOMPARE(Platform::Service::instance()
                     .parts()
                     .plans()
                     .listNamed(QStringLiteral("Back again"))
                     .first()
                     .id(),
                 m_ids.at(5));
        QCOMPARE(rememberedCount(), PlanCount - 1);
    }

    // Stamps asked for by several threads are those asked for one by one, in the order of the
    // names, also for a name whose file is gone since the folder was read and for one that is no
    // regular file.
    void stampsOfManyFiles_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("few") << 10;
        QTest::newRow("two threads") << 600;
        QTest::newRow("four threads") << 1500;
    }
    void stampsOfManyFiles() {
        QFETCH(int, count);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QList<QByteArray> names;
        for (int i = 0; i < count; ++i) {
            names << QByteArray::number(i) + ".zun";
            QFile file(folder.filePath(QString::fromLatin1(names.last())));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(i % 7, 'x'));
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.zun")));
        names.insert(count / 3, "gone.zun");
        names.insert(count / 2, "folder.zun");
        std::vector<const char*> all;
        for (const QByteArray& name : names)
            all.push_back(name.constData());
        const int dir = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(dir >= 0);
        const std::vector<Platform::PlanSummaries::Stamp> stamps =
            Platform::PlanSummaries::stampsIn(dir, all);
        QCOMPARE(stamps.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const std::vector<Platform::PlanSummaries::Stamp> one =
                Platform::PlanSummaries::stampsIn(dir, {all[i]});
            QVERIFY2(stamps[i] == one.front(), all[i]);
            const QFileInfo info(folder.filePath(QString::fromLatin1(all[i])));
            QCOMPARE(stamps[i].size, info.isFile() ? info.size() : qint64(-1));
        }
        ::close(dir);
    }

private:
    static bool write(const QUuid& id, const QString& name) {
        QFile file(PlanStore::fileFor(id));
        return file.open(QIODevice::WriteOnly) && file.write(xmlOf(id, name)) > 0;
    }

    QList<QUuid> m_ids;
};

QTEST_GUILESS_MAIN(TestPlanSummaries)
#include "tst_plansummaries.moc"
