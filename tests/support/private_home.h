#pragma once

// Every widget test process keeps what the program writes for its user (the
// workbench's settings and recovery file) in a fresh folder of its own, made
// before main and removed at its end. Otherwise the test runs of one machine
// (several clones, several builds, ctest -j) share the user's folders, and
// one run's recovery file or settings change what another run meets. A child
// process that a test starts inherits its parent's folders.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace vorn::test_support {

class PrivateHome {
public:
    PrivateHome() {
        if (qEnvironmentVariableIsSet(kMarker)) {
            return;  // a child: its parent's folders, or those the test gave it
        }
        folder_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorn-test-home-XXXXXX"));
        if (!folder_->isValid()) {
            qFatal("no private folder for the test's user data");
        }
        qputenv(kMarker, QFile::encodeName(folder_->path()));
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
            const QString path = folder_->filePath(QString::fromLatin1(variable).toLower());
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
    }

private:
    static constexpr const char* kMarker = "VORN_TEST_HOME";
    std::unique_ptr<QTemporaryDir> folder_;
};

inline const PrivateHome kPrivateHome;

}  // namespace vorn::test_support
