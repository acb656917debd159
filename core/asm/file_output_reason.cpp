/*
 * Turns an errno value into the short Russian reason that ends a message about a failed write; a
 * value without a phrase of its own is given by number.
 */
#include <cerrno>
#include <string>

#include "core/asm/file_output.h"

namespace vorn {

std::string SystemReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет прав на запись";
        case EROFS:
            return "файловая система только для чтения";
        case ENOSPC:
            return "на диске нет места";
#ifdef EDQUOT
        // Guarded because not every system defines this quota error.
        case EDQUOT:
            return "исчерпана дисковая квота";
#endif
        // Writing creates a missing file, so ENOENT is put down to the folder.
        case ENOENT:
            return "нет такой папки";
        case ENOTDIR:
            return "часть пути — не папка";
        case EISDIR:
            return "это папка";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case ELOOP:
            return "слишком много символических ссылок";
        // Opening a named pipe for writing with O_NONBLOCK gives this error when nobody has it
        // open for reading.
        case ENXIO:
            return "канал никто не читает";
        case EPIPE:
            return "читатель канала закрыл его";
        case EIO:
            return "ошибка ввода-вывода";
        case EFBIG:
            return "файл слишком велик";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EBUSY:
        case ETXTBSY:
            return "файл занят";
        default:
            return "системная ошибка " + std::to_string(error);
    }
}

}  // namespace vorn
