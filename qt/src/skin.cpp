#include "twostar/qt/skin.h"

#include <cstdint>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPalette>
#include <QSaveFile>

#include "skin_blocks.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace twostar::skin {
extern const unsigned char kLibraryImage[];
extern const std::size_t kLibraryImageSize;
}  // namespace twostar::skin

namespace twostar::qt {

namespace {

using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
using BuildId = const char* (*)();

#ifndef Q_OS_WIN
// Far above any build of the library; a larger file is not it.
constexpr std::uint64_t kMaxLibraryBytes = 64 << 20;

bool readAt(int fd, void* to, std::uint64_t count, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(to);
  while (count > 0) {
    const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::uint64_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}
#endif

// Loading a truncated shared library can fault when the loader touches a
// segment that lies past the end of the file, so a library file is first
// checked to be a whole ELF object: its headers and loadable segments lie
// within the file. Only a regular file of a sane size is checked, and only its
// headers are read: a FIFO, a device or a huge file never delays the start.
bool isWholeLibraryFile(const QString& path) {
#ifdef Q_OS_WIN
  Q_UNUSED(path);
  return true;  // LoadLibrary reports a damaged file as an error
#else
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Non-blocking, and checked again once open, in case the file was swapped.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kMaxLibraryBytes) return false;

  Elf64_Ehdr header;
  if (size < sizeof header || !readAt(fd, &header, sizeof header, 0)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return false;
  if (header.e_phentsize != sizeof(Elf64_Phdr)) return false;
  const std::uint64_t programHeadersEnd = header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  const std::uint64_t sectionHeadersEnd = header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize;
  if (header.e_phoff > size || programHeadersEnd > size || header.e_shoff > size || sectionHeadersEnd > size)
    return false;
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff)) return false;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) return false;
  }
  return true;
#endif
}

// The skin blocks name their colour roles by QPalette's numbers.
constexpr bool sameRole(skin::PaletteRole a, QPalette::ColorRole b) { return int{a} == int{b}; }
static_assert(sameRole(skin::kWindowText, QPalette::WindowText) && sameRole(skin::kButton, QPalette::Button) &&
              sameRole(skin::kDark, QPalette::Dark) && sameRole(skin::kMid, QPalette::Mid) &&
              sameRole(skin::kText, QPalette::Text) && sameRole(skin::kButtonText, QPalette::ButtonText) &&
              sameRole(skin::kBase, QPalette::Base) && sameRole(skin::kWindow, QPalette::Window) &&
              sameRole(skin::kHighlight, QPalette::Highlight) &&
              sameRole(skin::kHighlightedText, QPalette::HighlightedText));

}  // namespace

std::vector<unsigned char> skinBlock(int number) { return skin::skinBlock(number); }

QString skinLibraryFileName() {
#ifdef Q_OS_WIN
  return QStringLiteral("SkinH_EL.dll");
#else
  return QStringLiteral("SkinH_EL.so");
#endif
}

QByteArray skinLibraryImage() {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(skin::kLibraryImage),
                                 static_cast<qsizetype>(skin::kLibraryImageSize));
}

bool deploySkinLibrary(const QString& directory) {
  const QString path = QDir(directory).filePath(skinLibraryFileName());
  const QFileInfo existing(path);
  if (existing.exists() || existing.isSymLink()) return true;
  // Written to a temporary file and renamed, so an interrupted write never
  // leaves a partial library that a later start would trust.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(skinLibraryImage());
  if (!file.commit()) return false;
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
#ifdef Q_OS_WIN
  // Read-only, hidden, system and archive.
  SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 39);
#endif
  return true;
}

SkinOutcome applySkin(int number, const QString& directory) {
  if (number < 1 || number > 69) return SkinOutcome::OutOfRange;
  if (!deploySkinLibrary(directory)) return SkinOutcome::NoLibrary;

  const QString path = QDir(directory).filePath(skinLibraryFileName());
  if (!isWholeLibraryFile(path)) return SkinOutcome::LoadFailed;
  QLibrary library(path);
  library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!library.load()) return SkinOutcome::LoadFailed;
  const auto attach = reinterpret_cast<AttachRes>(library.resolve("SkinH_AttachRes"));
  const auto buildId = reinterpret_cast<BuildId>(library.resolve("SkinH_BuildId"));
  SkinOutcome outcome = SkinOutcome::Applied;
  if (!attach) {
    outcome = SkinOutcome::NoFunction;
  } else if (!buildId || qstrcmp(buildId(), TWOSTAR_SKIN_BUILD_ID) != 0) {
    outcome = SkinOutcome::OtherBuild;
  } else {
    std::vector<unsigned char> copy = skinBlock(number);  // the working copy, released on return
    if (attach(copy.data(), static_cast<int>(copy.size()), "", 0, 0, 0) != 0) outcome = SkinOutcome::Refused;
  }
  // A library that is not used is unloaded; the one in use stays loaded.
  if (outcome != SkinOutcome::Applied) library.unload();
  return outcome;
}

void applySkin(int number) {
  const SkinOutcome outcome = applySkin(number, QCoreApplication::applicationDirPath());
  if (outcome != SkinOutcome::Applied && qEnvironmentVariableIsSet("TWOSTAR_SKIN_DEBUG"))
    std::fprintf(stderr, "twostar: no skin: %s\n", describe(outcome));
}

}  // namespace twostar::qt
