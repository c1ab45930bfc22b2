#include "records/RecordReason.h"

#include <cerrno>

namespace records {

std::string recordReason(Error error) {
    switch (error) {
        case ENOTDIR: return "al suo posto c'è un file";
        case EISDIR: return "al suo posto c'è una cartella";
#ifdef ELOOP
        case ELOOP:
#endif
        case IsLink: return "al suo posto c'è un collegamento a un altro file";
        case NotARegularFile: return "al suo posto c'è un file speciale, non un normale file di testo";
        case LockBusy: return "un'altra copia del gioco sta salvando il record proprio ora";
        case WriteProtected: return "il file è protetto da scrittura";
        case FolderNotMade: return "la cartella non esiste e non si può creare";
        case InUse: return "il file è aperto in un altro programma";
        case ENOENT: return "il file non esiste";
#ifdef EDQUOT
        case EDQUOT:
#endif
        case ENOSPC: return "il disco è pieno";
        case EFBIG: return "il file sarebbe più grande di quanto è permesso scrivere";
        case EROFS: return "il disco è protetto da scrittura";
        case EACCES:
        case EPERM: return "permesso negato";
        case EIO: return "errore del disco";
        case ENAMETOOLONG: return "il percorso è troppo lungo";
        case EMFILE:
        case ENFILE: return "ci sono troppi file aperti";
        default: return "errore di sistema " + std::to_string(error >= SystemError ? error - SystemError : error);
    }
}

}  // namespace records
