#pragma once
// Rebuilds every state a power cut could leave a data folder in while one save ran.
// The save runs with the recording door in use (FileEvents.h); its creates,
// writes, truncations, syncs, renames, links and removals are then replayed up to
// each point, as a disk with an ordered journal keeps them:
//   - names (creates, renames, links, removals, truncations) reach the disk in
//     program order: any prefix of them since the last folder sync may be kept;
//   - a write synced before the cut is kept; an unsynced one is cut into 4 KiB
//     pieces of the file, each kept or lost on its own (a kept piece past the end
//     makes the file longer, the bytes before it read as zeros).
// A second, stricter model (Model::NamesSyncedOnly) keeps no order among names: a
// name change lasts only once a folder sync follows it, and each one since the
// last folder sync is kept or lost on its own (every subset while there are few,
// else a bounded sample as for pieces).
// The folder's files before the save count as synced; a file the save makes
// elsewhere (a package unpacked beside it) is followed too, in case it is renamed in.
// A case is any call that writes the folder: Record(folder, save), then CrashStates.
#include "FileEvents.h"
#include "SaveFaults.h"

#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <random>
#include <set>

namespace powercut {

constexpr int64_t kPieceSize = 4096;

enum class Model {
    OrderedNames,     // names reach the disk in program order
    NamesSyncedOnly,  // a name lasts only once its folder is synced; any subset before
};

struct Recording {
    QString folder;                           // ends in "/"
    std::map<QString, uint64_t> namesBefore;  // file name -> inode
    std::map<uint64_t, QByteArray> contentsBefore;
    std::vector<FileEvent> events;
};

// Runs save with the recorder on and returns what it did to the folder.
inline Recording Record(const QString& folder, const std::function<void()>& save) {
    Recording recording;
    recording.folder = folder;
    for (const auto& [name, bytes] : ReadFolderState(folder)) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder + name).constData(), &st) != 0) continue;
        recording.namesBefore[name] = st.st_ino;
        recording.contentsBefore[st.st_ino] = bytes;
    }
    {
        const FileEventRecording recorder([&recording](const FileEvent& event) { recording.events.push_back(event); });
        save();
    }
    return recording;
}

namespace detail {

inline bool IsNameEvent(const FileEvent& e) {
    using K = FileEvent::Kind;
    return e.kind == K::Create || e.kind == K::Rename || e.kind == K::Link || e.kind == K::Unlink ||
           e.kind == K::Truncate;
}

// Files are followed wherever they are (a file made elsewhere may be renamed in);
// the state is the recorded folder's.
inline QString Key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The name within the recorded folder; empty for a file elsewhere.
inline QString NameIn(const Recording& r, const QString& key) {
    const QFileInfo info(key);
    return QDir::cleanPath(info.absolutePath()) == Key(r.folder) ? info.fileName() : QString();
}

struct Piece {
    size_t event;
    int64_t from;  // within the file
    int64_t to;
};

inline void PutBytes(QByteArray& file, int64_t offset, const char* data, int64_t size) {
    if (file.size() < offset + size) file.append(QByteArray(offset + size - file.size(), '\0'));
    std::memcpy(file.data() + offset, data, static_cast<size_t>(size));
}

// The folder after events [0, cut), the name events nameKept chooses kept and the
// unsynced pieces chosen by keep.
inline FolderState Rebuild(const Recording& r, size_t cut, const std::function<bool(size_t)>& nameKeptAt,
                           const std::vector<Piece>& pieces, const std::vector<bool>& keep,
                           std::map<QString, uint64_t>* inodes = nullptr) {
    std::map<QString, uint64_t> names;
    for (const auto& [name, inode] : r.namesBefore) names[Key(r.folder + name)] = inode;
    std::map<uint64_t, QByteArray> files = r.contentsBefore;
    std::set<std::pair<size_t, int64_t>> kept;  // (event, piece start) of the unsynced pieces kept
    for (size_t p = 0; p < pieces.size(); ++p)
        if (keep[p]) kept.insert({pieces[p].event, pieces[p].from});
    std::set<size_t> unsynced;
    for (const Piece& piece : pieces) unsynced.insert(piece.event);
    using K = FileEvent::Kind;
    for (size_t i = 0; i < cut; ++i) {
        const FileEvent& e = r.events[i];
        const bool nameKept = nameKeptAt(i);
        switch (e.kind) {
        case K::Create:
            files[e.inode] = {};  // a new file, empty even where its inode number was a removed file's
            if (nameKept) names[Key(e.path)] = e.inode;
            break;
        case K::Rename:
        case K::Link:
            if (nameKept && names.count(Key(e.path))) {
                names[Key(e.target)] = names[Key(e.path)];
                if (e.kind == K::Rename) names.erase(Key(e.path));
            }
            break;
        case K::Unlink:
            if (nameKept) names.erase(Key(e.path));
            break;
        case K::Truncate:
            if (nameKept) files[e.inode].resize(e.offset, '\0');
            break;
        case K::Write:
            if (!unsynced.count(i)) {
                PutBytes(files[e.inode], e.offset, e.bytes.constData(), e.bytes.size());
                break;
            }
            for (int64_t from = e.offset; from < e.offset + e.bytes.size();) {
                const int64_t to = std::min<int64_t>((from / kPieceSize + 1) * kPieceSize, e.offset + e.bytes.size());
                if (kept.count({i, from}))
                    PutBytes(files[e.inode], from, e.bytes.constData() + (from - e.offset), to - from);
                from = to;
            }
            break;
        case K::SyncFile:
        case K::SyncFolder:
        // The state is the files of the recorded folder: their bytes, not their
        // modes, nor the folders made and removed (the files in them come and go
        // by their own events).
        case K::SetMode:
        case K::MakeFolder:
        case K::RemoveFolder: break;
        }
    }
    FolderState state;
    for (const auto& [key, inode] : names) {
        const QString name = NameIn(r, key);
        if (name.isEmpty()) continue;
        // The lock file by its name alone, as ReadFolderState reads it.
        state[name] = name == FolderLockFileName() ? QByteArray() : files[inode];
        if (inodes) (*inodes)[name] = inode;
    }
    return state;
}

// The pieces of the writes before cut that no sync before cut covers.
inline std::vector<Piece> UnsyncedPieces(const Recording& r, size_t cut) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i < cut; ++i) {
        const FileEvent& e = r.events[i];
        if (e.kind != FileEvent::Kind::Write) continue;
        bool synced = false;
        for (size_t s = i + 1; s < cut && !synced; ++s)
            synced = r.events[s].kind == FileEvent::Kind::SyncFile && r.events[s].inode == e.inode;
        if (synced) continue;
        for (int64_t from = e.offset; from < e.offset + e.bytes.size();) {
            const int64_t to = std::min<int64_t>((from / kPieceSize + 1) * kPieceSize, e.offset + e.bytes.size());
            pieces.push_back({i, from, to});
            from = to;
        }
    }
    return pieces;
}

// Which pieces to keep: every choice while there are few, else all, none, each
// one alone lost or kept, and a fixed sample, so the count stays bounded.
inline std::vector<std::vector<bool>> PieceChoices(size_t count, size_t limit) {
    std::vector<std::vector<bool>> choices;
    if (count < 63 && (size_t{1} << count) <= limit) {
        for (uint64_t mask = 0; mask < (uint64_t{1} << count); ++mask) {
            std::vector<bool> keep(count);
            for (size_t p = 0; p < count; ++p) keep[p] = (mask >> p) & 1;
            choices.push_back(std::move(keep));
        }
        return choices;
    }
    choices.push_back(std::vector<bool>(count, true));
    choices.push_back(std::vector<bool>(count, false));
    for (size_t p = 0; p < count; ++p) {
        std::vector<bool> lost(count, true), alone(count, false);
        lost[p] = false;
        alone[p] = true;
        choices.push_back(lost);
        choices.push_back(alone);
    }
    std::mt19937 random(7);
    while (choices.size() < limit) {
        std::vector<bool> keep(count);
        for (size_t p = 0; p < count; ++p) keep[p] = random() & 1;
        choices.push_back(std::move(keep));
    }
    return choices;
}

}  // namespace detail

struct CrashState {
    QString cut;  // where the power failed, for messages: "after event 7 (write Anna.60D), 2 of 3 pieces kept"
    FolderState files;
    bool saveReturned = false;  // the cut came after the save's last event
    std::map<QString, uint64_t> inodes;  // each name's inode as recorded
};

// Lays the state out in folder as a power cut leaves it: the names of one inode
// are links of one file, and since a cut keeps every inode, the identities
// ("device:inode") the folder's change journals name are those of the new files.
inline void RestoreCrashState(const QString& folder, const CrashState& state) {
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + name);
    std::map<uint64_t, QString> firstName;
    std::map<uint64_t, QString> identity;  // recorded inode -> "device:inode" of its file here
    for (const auto& [name, bytes] : state.files) {
        const uint64_t inode = state.inodes.count(name) ? state.inodes.at(name) : 0;
        const QByteArray path = QFile::encodeName(folder + name);
        if (inode != 0 && firstName.count(inode)) {
            ::link(QFile::encodeName(folder + firstName[inode]).constData(), path.constData());
            continue;
        }
        fixture::writeFile(folder + name, bytes);
        struct stat st {};
        if (inode == 0 || ::stat(path.constData(), &st) != 0) continue;
        firstName[inode] = name;
        identity[inode] = QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    }
    static const QRegularExpression recorded(QStringLiteral("\\t[0-9]+:([0-9]+)(?=\\n)"));
    for (const auto& [name, bytes] : state.files) {
        if (!name.startsWith(QStringLiteral(".orv-changes-"))) continue;
        QString text = QString::fromUtf8(bytes);
        QString mapped;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = recorded.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const auto found = identity.find(match.captured(1).toULongLong());
            if (found == identity.end()) continue;
            mapped += text.mid(from, match.capturedStart() - from) + u'\t' + found->second;
            from = match.capturedEnd();
        }
        mapped += text.mid(from);
        fixture::writeFile(folder + name, mapped.toUtf8());
    }
}

// Every distinct state the recorded save can leave; piecesLimit bounds the piece
// choices tried at each cut, and under Model::NamesSyncedOnly the name choices too.
inline std::vector<CrashState> CrashStates(const Recording& r, size_t piecesLimit = 256,
                                           Model model = Model::OrderedNames) {
    std::vector<CrashState> states;
    std::set<QByteArray> seen;
    size_t lastFolderSync = 0;  // names before it are on the disk
    for (size_t cut = 0; cut <= r.events.size(); ++cut) {
        if (cut > 0 && r.events[cut - 1].kind == FileEvent::Kind::SyncFolder) lastFolderSync = cut;
        const std::vector<detail::Piece> pieces = detail::UnsyncedPieces(r, cut);
        const std::vector<std::vector<bool>> choices = detail::PieceChoices(pieces.size(), piecesLimit);
        // The name events since the last folder sync, any of which may be lost.
        std::vector<size_t> open;
        for (size_t i = lastFolderSync; i < cut; ++i)
            if (detail::IsNameEvent(r.events[i])) open.push_back(i);
        // Each way of keeping names: a set of the open name events kept, and a text for messages.
        std::vector<std::pair<std::set<size_t>, QString>> nameChoices;
        if (model == Model::OrderedNames) {
            for (size_t namesKept = lastFolderSync; namesKept <= cut; ++namesKept) {
                // Only a name event makes a new prefix.
                if (namesKept > lastFolderSync && !detail::IsNameEvent(r.events[namesKept - 1])) continue;
                std::set<size_t> kept;
                for (size_t i : open)
                    if (i < namesKept) kept.insert(i);
                nameChoices.push_back({kept, QStringLiteral("the names as of event %1").arg(namesKept)});
            }
        } else {
            for (const std::vector<bool>& keep : detail::PieceChoices(open.size(), piecesLimit)) {
                std::set<size_t> kept;
                QStringList lost;
                for (size_t n = 0; n < open.size(); ++n) {
                    if (keep[n])
                        kept.insert(open[n]);
                    else
                        lost << QString::number(open[n] + 1);
                }
                nameChoices.push_back({kept, lost.isEmpty()
                                                 ? QStringLiteral("every name kept")
                                                 : QStringLiteral("the names of events %1 lost").arg(lost.join(u','))});
            }
        }
        for (const auto& [keptNames, namesText] : nameChoices) {
            const auto nameKeptAt = [&, &kept = keptNames](size_t i) {
                return i < lastFolderSync || kept.count(i) > 0;
            };
            for (const std::vector<bool>& keep : choices) {
                std::map<QString, uint64_t> inodes;
                FolderState files = detail::Rebuild(r, cut, nameKeptAt, pieces, keep, &inodes);
                QCryptographicHash hash(QCryptographicHash::Sha1);
                for (const auto& [name, bytes] : files) {
                    hash.addData(name.toUtf8() + '\0' + QByteArray::number(bytes.size()) + '\0' +
                                 QByteArray::number(quint64(inodes[name])) + '\0');
                    hash.addData(bytes);
                }
                hash.addData(QByteArray(cut == r.events.size() ? "done" : "running"));
                if (!seen.insert(hash.result()).second) continue;
                const size_t keptCount = static_cast<size_t>(std::count(keep.begin(), keep.end(), true));
                QString where = cut == 0 ? QStringLiteral("before the first event")
                                         : QStringLiteral("after event %1 of %2 (%3)")
                                               .arg(cut)
                                               .arg(r.events.size())
                                               .arg(r.events[cut - 1].path.section(u'/', -1));
                where +=
                    QStringLiteral(", %1 of %2 unsynced pieces kept, ").arg(keptCount).arg(pieces.size()) + namesText;
                states.push_back({where, std::move(files), cut == r.events.size(), std::move(inodes)});
            }
        }
    }
    return states;
}

}  // namespace powercut
