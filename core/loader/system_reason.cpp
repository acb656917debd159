/*
 * Words errno values in Russian for two uses of a file, writing and reading. Both functions ask
 * the shared switch first and then their own, so a case added to their own for an error the shared
 * one already lists would not be reached. An error listed in neither still gets a text, with its
 * number.
 */
#include "core/loader/system_reason.h"

#include <cerrno>
#include <optional>
#include <string>

namespace vorn {
namespace {

// The reasons that read the same whichever way the file was used.
std::optional<std::string> CommonReason(int error) {
    switch (error) {
        case ENOTDIR:
            return "часть пути — не папка";
        case EISDIR:
            return "это папка";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case ELOOP:
            return "слишком много символических ссылок";
        case EIO:
            return "ошибка ввода-вывода";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EBUSY:
        case ETXTBSY:
            return "файл занят";
        case EILSEQ:
            return "такое имя файла здесь недопустимо";
        // Errno values are positive, so -1 can share the switch with them.
        case kNotRegularFile:
            return "это не обычный файл";
        default:
            return std::nullopt;
    }
}

std::string Other(int error) {
    return "системная ошибка " + std::to_string(error);
}

}  // namespace

std::string SystemReason(int error) {
    if (auto common = CommonReason(error)) return *common;
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет прав на запись";
        case EROFS:
            return "файловая система только для чтения";
        case ENOSPC:
            return "на диске нет места";
#ifdef EDQUOT
        // Not every platform defines EDQUOT, hence the guard.
        case EDQUOT:
            return "исчерпана дисковая квота";
#endif
        // ENOENT blames the folder here but the file in ReadingReason, since a missing file need
        // not hinder writing one.
        case ENOENT:
            return "нет такой папки";
        // Opening a named pipe for writing without waiting fails with ENXIO when no reader has it
        // open; ReadingReason words the same value as an unavailable device.
        case ENXIO:
            return "канал никто не читает";
        case EPIPE:
            return "читатель канала закрыл его";
        case EFBIG:
            return "файл слишком велик";
        default:
            return Other(error);
    }
}

std::string ReadingReason(int error) {
    if (auto common = CommonReason(error)) return *common;
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет прав на чтение";
        case ENOENT:
            return "нет такого файла";
        // EOVERFLOW comes from open or fstat when the file's size does not fit the type meant to
        // hold it, so it reads the same as EFBIG.
        case EOVERFLOW:
        case EFBIG:
            return "файл слишком велик";
        case ENXIO:
        case ENODEV:
            return "устройство недоступно";
        default:
            return Other(error);
    }
}

}  // namespace vorn
