// Deploying the skin library and attaching skins, including every failure
// that must leave the program running unskinned.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include "skin_format.h"
#include "twostar/qt/skin.h"

using namespace twostar;
using namespace twostar::qt;

namespace {

// Path of the skin library inside dir, under the platform's library file name.
QString libraryIn(const QTemporaryDir& dir) { return dir.filePath(skinLibraryFileName()); }

// An unreadable or missing file gives an empty array.
QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper on failure and records the failure for the calling test.
void place(const QTemporaryDir& dir, const QByteArray& bytes) {
  QFile f(libraryIn(dir));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// ru_maxrss is the process's peak resident size, which Linux reports in KiB, so dividing by 1024
// gives MiB. Being a peak, it never decreases between calls.
double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Dereferences the decode result, so number must be one whose block decodes.
skin::SkinLook lookOf(int number) {
  const std::vector<unsigned char> block = skinBlock(number);
  return *skin::decodeSkinBlock(block.data(), block.size());
}

}  // namespace

class SkinTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Clears any applied skin's style sheet so the next test's checks for an empty style sheet start
  // clean.
  void cleanup() { qApp->setStyleSheet({}); }

  void deploysIntoAnEmptyDirectory() {
    QTemporaryDir dir;
    QVERIFY(deploySkinLibrary(dir.path()));
    const QString path = libraryIn(dir);
    QVERIFY(skinLibraryImage().startsWith("\x7f" "ELF"));
    QCOMPARE(read(path), skinLibraryImage());
    QVERIFY(!(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
    // Counting hidden files as well shows that no temporary file survives the deploy.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left behind
  }

  void anExistingFileIsUsedAsItIs() {
    QTemporaryDir dir;
    place(dir, "not a library");
    // A file already at the library path is loaded as it is, not replaced, so a bad file fails and
    // stays byte-for-byte unchanged.
    QCOMPARE(applySkin(2, dir.path()), SkinOutcome::LoadFailed);
    QCOMPARE(read(libraryIn(dir)), QByteArray("not a library"));
    QCOMPARE(qApp->styleSheet(), QString());
  }

  void numbersOutsideTheRangeTouchNothing() {
    // Numbers outside 1–69 are refused before anything is deployed, so the directory stays empty
    // and there is no block.
    for (int number : {0, 70, -1, 1000}) {
      QTemporaryDir dir;
      QCOMPARE(applySkin(number, dir.path()), SkinOutcome::OutOfRange);
      QVERIFY(QDir(dir.path()).isEmpty());
      QVERIFY(skinBlock(number).empty());
    }
    QCOMPARE(qApp->styleSheet(), QString());
  }

  void sixtyEightDistinctBlocks() {
    std::set<std::vector<unsigned char>> distinct;
    // Each block starts with ".SHE" and decodes. Blocks 9 and 36 are identical, so 69 numbers give
    // 68 distinct blocks.
    for (int n = 1; n <= 69; ++n) {
      const std::vector<unsigned char> block = skinBlock(n);
      QVERIFY(block.size() > 4);
      QCOMPARE(QByteArray(reinterpret_cast<const char*>(block.data()), 4), QByteArray(".SHE"));
      QVERIFY(skin::decodeSkinBlock(block.data(), block.size()));
      distinct.insert(block);
    }
    QCOMPARE(distinct.size(), std::size_t(68));
    QVERIFY(skinBlock(9) == skinBlock(36));
  }

  void skinTwoIsApplied() {
    QTemporaryDir dir;
    QCOMPARE(applySkin(2, dir.path()), SkinOutcome::Applied);
    const skin::SkinLook look = lookOf(2);
    QCOMPARE(qApp->styleSheet(), QString::fromStdString(look.styleSheet));
    QVERIFY(qApp->styleSheet().contains("QPushButton"));
    // The first palette entry is the Window role, and applying the skin sets that colour in the
    // application palette.
    const skin::PaletteEntry window = look.palette.front();
    QCOMPARE(window.role, std::uint8_t(QPalette::Window));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(window.red, window.green, window.blue));
  }

  void nineAndThirtySixApplyTheSameLook() {
    QTemporaryDir dir;
    // Each apply replaces the previous look: 3 changes it, and 36 restores exactly what 9 set.
    QCOMPARE(applySkin(9, dir.path()), SkinOutcome::Applied);
    const QString nine = qApp->styleSheet();
    QCOMPARE(applySkin(3, dir.path()), SkinOutcome::Applied);
    QVERIFY(qApp->styleSheet() != nine);
    QCOMPARE(applySkin(36, dir.path()), SkinOutcome::Applied);
    QCOMPARE(qApp->styleSheet(), nine);
  }

  void brokenLibrariesLeaveTheProgramUnskinned() {
    const std::pair<const char*, SkinOutcome> cases[] = {
        {FAKE_SKIN_NO_FUNCTION, SkinOutcome::NoFunction},
        {FAKE_SKIN_OTHER_BUILD, SkinOutcome::OtherBuild},
    };
    for (auto [library, outcome] : cases) {
      QTemporaryDir dir;
      // The fake libraries are copied into place, so applySkin loads them from its usual path.
      place(dir, read(library));
      QCOMPARE(applySkin(2, dir.path()), outcome);
      QCOMPARE(qApp->styleSheet(), QString());
    }
    // A write cut short: every prefix of the image is refused without a crash.
    for (int parts : {2, 3, 10, 100}) {
      QTemporaryDir truncated;
      // Keeps (parts−1)/parts of the image. For example, parts = 2 keeps half and parts = 100
      // keeps 99%.
      place(truncated, skinLibraryImage().left(skinLibraryImage().size() * (parts - 1) / parts));
      QCOMPARE(applySkin(2, truncated.path()), SkinOutcome::LoadFailed);
    }
    // A directory that does not exist gives NoLibrary.
    QCOMPARE(applySkin(2, "/nonexistent/twostar/dir"), SkinOutcome::NoLibrary);
    QCOMPARE(qApp->styleSheet(), QString());
  }

  // Whatever stands at the library's path, the start neither waits nor reads
  // it whole: only a regular file of a sane size is checked, by its headers.
  void oddLibraryFilesAreNeitherWaitedForNorReadWhole() {
    {
      // Opening a FIFO to read waits for a writer. Should that happen, a helper
      // plays the writer after 5 s, so that the fault fails instead of hanging.
      QTemporaryDir dir;
      const QByteArray fifo = QFile::encodeName(libraryIn(dir));
      // A FIFO stands at the library path, so a plain blocking open for reading would wait for a
      // writer.
      QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
      std::atomic<bool> done{false}, rescued{false};
      // Polls done every 100 ms for 50 rounds, 5 s in all. If applySkin is still running, it opens
      // the write end without blocking, which releases a blocked reader, and sets rescued.
      std::thread writer([&] {
        for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        rescued = true;
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      });
      const SkinOutcome outcome = applySkin(2, dir.path());
      // Set before join, so the helper exits within one 100 ms sleep.
      done = true;
      writer.join();
      QVERIFY(!rescued);
      QCOMPARE(outcome, SkinOutcome::LoadFailed);
    }
    {
      // An endless device behind a symbolic link.
      QTemporaryDir dir;
      // /dev/zero never ends, so reading it whole would never finish.
      QVERIFY(QFile::link("/dev/zero", libraryIn(dir)));
      QCOMPARE(applySkin(2, dir.path()), SkinOutcome::LoadFailed);
    }
    // Peak memory is measured across the two sparse-file cases below.
    const double before = peakRssMiB();
    {
      // The real library padded with a sparse 48 MiB tail: still whole, and
      // checked by its headers alone.
      QTemporaryDir dir;
      place(dir, skinLibraryImage());
      // 48 << 20 bytes is 48 MiB. Extending the file past its end leaves a sparse tail.
      QVERIFY(QFile::resize(libraryIn(dir), 48 << 20));
      QCOMPARE(applySkin(2, dir.path()), SkinOutcome::Applied);
    }
    {
      // A sparse 1 GiB file is no library, whatever its start.
      QTemporaryDir dir;
      place(dir, skinLibraryImage());
      // 1 << 30 bytes is 1 GiB, which is refused as a library even though its start is the real
      // image.
      QVERIFY(QFile::resize(libraryIn(dir), qint64{1} << 30));
      QCOMPARE(applySkin(2, dir.path()), SkinOutcome::LoadFailed);
    }
    const double growth = peakRssMiB() - before;
    qInfo("peak memory grew by %.1f MiB", growth);
    // Growth under 16 MiB shows that neither file was read whole. The check is skipped when
    // TWOSTAR_SANITIZED is set.
    if (!qEnvironmentVariableIsSet("TWOSTAR_SANITIZED")) QVERIFY(growth < 16);
  }

  void theLibraryRefusesWhatItCannotRead() {
    QTemporaryDir dir;
    QVERIFY(deploySkinLibrary(dir.path()));
    // Loads the deployed library directly to call its exported function, bypassing applySkin.
    QLibrary library(libraryIn(dir));
    using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
    const auto attach = reinterpret_cast<AttachRes>(library.resolve("SkinH_AttachRes"));
    QVERIFY(attach);
    std::vector<unsigned char> block = skinBlock(2);
    const std::vector<unsigned char> good = block;
    // A refusal returns 1 in each of these cases: a non-empty third argument, a 1 in the fourth, a
    // length one byte short, and a null block.
    QCOMPARE(attach(good.data(), static_cast<int>(good.size()), "x", 0, 0, 0), 1);
    QCOMPARE(attach(good.data(), static_cast<int>(good.size()), "", 1, 0, 0), 1);
    QCOMPARE(attach(good.data(), static_cast<int>(good.size()) - 1, "", 0, 0, 0), 1);
    QCOMPARE(attach(nullptr, 0, "", 0, 0, 0), 1);
    // A block whose first byte no longer matches the ".SHE" start is refused.
    block[0] = 'X';
    QCOMPARE(attach(block.data(), static_cast<int>(block.size()), "", 0, 0, 0), 1);
    block = good;
    block[12] = 200;  // a colour role that does not exist
    QCOMPARE(attach(block.data(), static_cast<int>(block.size()), "", 0, 0, 0), 1);
    // None of the refused calls set a style sheet.
    QCOMPARE(qApp->styleSheet(), QString());
    // Only the intact block with default arguments returns 0 and sets the style sheet.
    QCOMPARE(attach(good.data(), static_cast<int>(good.size()), "", 0, 0, 0), 0);
    QVERIFY(!qApp->styleSheet().isEmpty());
  }
};

QTEST_MAIN(SkinTest)
#include "skin_test.moc"
