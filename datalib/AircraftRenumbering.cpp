#include "AircraftRenumbering.h"

#include "Aircraft.h"
#include "AppErrors.h"
#include "ByteCodec.h"
#include "ChangeJournal.h"
#include "FileRewrite.h"
#include "FileSystem.h"
#include "PilotWriteLock.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <optional>

// The journal's lines, each synced before its step:
//   "table" NAME            the table brought in (before any logbook), removed when every logbook is done
//   "logbook" NAME INODE    a logbook to renumber once the file of that inode is brought in under NAME
//   "planned"               the plan is whole; files are brought in after it
//   "pair" OLD NEW, then "mapped"   the merge's id pairs, once the table is merged
//   "stage" STAGED NAME     a renumbered copy about to be written beside the logbook
//   "move" STAGED NAME INODE   the copy (that inode) is whole: renamed over the logbook (done once it is gone)
// A journal read back names only the restore's own table, logbooks it lists, and
// copies of its own pattern; a line of any other form leaves it alone, reported.
namespace {

const QString kKind = QStringLiteral("renumber");
const QString kStagedMark = QStringLiteral("renumbered");

}  // namespace

struct LogbookRenumbering::Plan {
    QString table;
    QStringList logbooks;
    QHash<QString, QString> inodes;  // logbook -> the inode of the copy brought in
    bool planned = false;
    std::optional<AircraftIdMapList> map;
    QHash<QString, QString> staged;       // logbook -> the copy announced by "stage"
    QHash<QString, QString> moved;        // logbook -> the whole copy announced by "move"
    QHash<QString, QString> movedInodes;  // logbook -> the inode of that copy
    QStringList passed;                   // files it named that are not the ones it made
};

namespace {

using Plan = LogbookRenumbering::Plan;

bool inodeText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,20}$"));
    return pattern.match(text).hasMatch();
}

bool aircraftId(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok && id >= -32768 && id <= 32767 && QString::number(id) == text;
}

// A logbook of the folder: a visible plain name with the logbook's extension.
bool logbookName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/')) return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return name.endsWith(GetPilotFileExtension(pfkLogbook), Qt::CaseInsensitive);
}

// The plan of a journal read back; refusal tells why it is not one this program wrote.
Plan readPlan(const std::vector<QStringList>& lines, QString& refusal) {
    Plan plan;
    AircraftIdMapList pairs;
    const auto ownCopy = [&plan](const QStringList& line) {
        return plan.logbooks.contains(line[2]) && IsJournalSideName(line[1], line[2], kStagedMark);
    };
    for (const QStringList& line : lines) {
        const QString& step = line.value(0);
        if (step == u"table" && line.size() == 2 && line[1] == RestoredAircraftTableName() && plan.table.isEmpty()) {
            plan.table = line[1];
        } else if (step == u"logbook" && line.size() == 3 && logbookName(line[1]) && inodeText(line[2]) &&
                   !plan.logbooks.contains(line[1])) {
            plan.logbooks << line[1];
            plan.inodes.insert(line[1], line[2]);
        } else if (step == u"pair" && line.size() == 3 && aircraftId(line[1]) && aircraftId(line[2])) {
            pairs.push_back({static_cast<int16_t>(line[1].toInt()), static_cast<int16_t>(line[2].toInt())});
        } else if (step == u"planned" && line.size() == 1) {
            plan.planned = true;
        } else if (step == u"mapped" && line.size() == 1) {
            plan.map = pairs;
        } else if (step == u"stage" && line.size() == 3 && ownCopy(line)) {
            plan.staged.insert(line[2], line[1]);
        } else if (step == u"move" && line.size() == 4 && ownCopy(line) && inodeText(line[3])) {
            plan.moved.insert(line[2], line[1]);
            plan.movedInodes.insert(line[2], line[3]);
        } else {
            refusal = QStringLiteral("a line this program does not write: \"%1\"").arg(JournalLineShown(line));
            return plan;
        }
    }
    return plan;
}

QByteArray pathOf(const QString& folder, const QString& name) { return QFile::encodeName(folder + name); }

// The inode of the regular file at path (never followed through a link); empty for anything else.
QString inodeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return QString::number(static_cast<qulonglong>(st.st_ino));
}

[[noreturn]] void raiseErrno(const QString& folder, const QString& name) { RaiseFileWriteError(folder + name, errno); }

void append(ChangeJournal& journal, const QStringList& fields) {
    if (!journal.append(fields)) RaiseFileError(errno);
}

}  // namespace

bool RenumberLogbookAircraft(QByteArray& logbook, const QHash<int16_t, int16_t>& newIds) {
    bool changed = false;
    for (qsizetype at = 0; at + kLogbookEntryRecordSize <= logbook.size(); at += kLogbookEntryRecordSize) {
        const int offset = static_cast<int>(at) + LogbookEntryLayout::AircraftID;
        const auto found = newIds.constFind(getInt16At(logbook, offset));
        if (found == newIds.constEnd()) continue;
        putInt16At(logbook, offset, *found);
        changed = true;
    }
    return changed;
}

namespace {

void renumberLogbook(const QString& folder, const QString& logbook, const QHash<int16_t, int16_t>& newIds, Plan& plan,
                     ChangeJournal& journal) {
    if (plan.moved.contains(logbook)) {
        // The copy is whole; once it is gone its rename was made. A file of its name
        // that is not the copy is left alone.
        const QString staged = plan.moved.value(logbook);
        const QString inode = inodeOf(folder + staged);
        if (inode.isEmpty() && ::access(pathOf(folder, staged).constData(), F_OK) != 0 && errno == ENOENT) return;
        if (inode != plan.movedInodes.value(logbook)) {
            plan.passed << staged;
            return;
        }
        if (!Files().Rename(pathOf(folder, staged), pathOf(folder, logbook))) raiseErrno(folder, logbook);
        return;
    }
    // A copy announced but never moved is no part of the logbook: it is written again.
    if (plan.staged.contains(logbook) && !inodeOf(folder + plan.staged.value(logbook)).isEmpty())
        Files().Unlink(pathOf(folder, plan.staged.value(logbook)));
    const PilotWriteLock lock(folder + logbook, PilotWriteLock::Use::FileStep);
    // A logbook that is not the copy brought in was never replaced: its ids are this folder's.
    if (inodeOf(folder + logbook) != plan.inodes.value(logbook)) return;
    QByteArray contents;
    if (!ReadWholeFile(folder + logbook, contents)) raiseErrno(folder, logbook);
    if (!RenumberLogbookAircraft(contents, newIds)) return;
    const QString staged = JournalSideName(folder, logbook, kStagedMark);
    append(journal, {QStringLiteral("stage"), staged, logbook});
    if (!WriteWholeFileAtomically(folder + staged, contents)) raiseErrno(folder, logbook);
    const QString inode = inodeOf(folder + staged);
    if (inode.isEmpty()) raiseErrno(folder, staged);
    append(journal, {QStringLiteral("move"), staged, logbook, inode});
    if (!Files().Rename(pathOf(folder, staged), pathOf(folder, logbook))) raiseErrno(folder, logbook);
}

// Carries the plan to its end from wherever the journal says it stands.
void carryOut(const QString& folder, Plan& plan, ChangeJournal& journal) {
    // Cut short before the table was brought in: so was every logbook, which come after it.
    const bool tableThere = !plan.table.isEmpty() && !inodeOf(folder + plan.table).isEmpty();
    if (!plan.planned || plan.table.isEmpty() || (!plan.map && !tableThere)) {
        if (!journal.finish()) RaiseFileError(errno);
        return;
    }
    if (!plan.map) {
        const AircraftIdMapList map = IntegrateAircraftFile(folder + plan.table);
        for (const AircraftUnIntegrated& pair : map)
            append(journal, {QStringLiteral("pair"), QString::number(pair.OriginalAircraftID),
                             QString::number(pair.AircraftID)});
        append(journal, {QStringLiteral("mapped")});
        plan.map = map;
    }
    const QHash<int16_t, int16_t> newIds = NewAircraftIds(*plan.map);
    for (const QString& logbook : plan.logbooks) renumberLogbook(folder, logbook, newIds, plan, journal);
    if (!SyncFolder(folder)) RaiseFileError(errno);
    if (!plan.table.isEmpty() && !Files().Unlink(pathOf(folder, plan.table)) && errno != ENOENT)
        raiseErrno(folder, plan.table);
    if (!journal.finish()) RaiseFileError(errno);
}

}  // namespace

const QString& RestoredAircraftTableName() {
    static const QString name = QStringLiteral("aircraft.da0");
    return name;
}

QHash<int16_t, int16_t> NewAircraftIds(const AircraftIdMapList& map) {
    QHash<int16_t, int16_t> newIdOf;
    for (const AircraftUnIntegrated& pair : map)
        if (!newIdOf.contains(pair.OriginalAircraftID)) newIdOf.insert(pair.OriginalAircraftID, pair.AircraftID);
    return newIdOf;
}

LogbookRenumbering::LogbookRenumbering(const QString& folder, const QString& tableName, const QStringList& logbookNames,
                                       const QString& stagingFolder)
    : folder_(folder), plan_(std::make_unique<Plan>()), journal_(std::make_unique<ChangeJournal>(folder, kKind)) {
    if (!journal_->ok()) RaiseFileWriteError(folder, journal_->error());
    plan_->table = tableName;
    plan_->planned = true;
    append(*journal_, {QStringLiteral("table"), tableName});
    for (const QString& logbook : logbookNames) {
        const QString inode = inodeOf(stagingFolder + logbook);
        if (inode.isEmpty()) RaiseFileError(errno);
        plan_->logbooks << logbook;
        plan_->inodes.insert(logbook, inode);
        append(*journal_, {QStringLiteral("logbook"), logbook, inode});
    }
    append(*journal_, {QStringLiteral("planned")});
}

LogbookRenumbering::~LogbookRenumbering() = default;

void LogbookRenumbering::CarryOut() { carryOut(folder_, *plan_, *journal_); }

void LogbookRenumbering::Abandon() { journal_->finish(); }

QStringList FinishLeftRenumberings() {
    const QString folder = CurrentStore().DataDirectory;
    QStringList problems;
    QStringList refused;
    SettleLeftJournals(
        folder, kKind,
        [&](const std::vector<QStringList>& lines, ChangeJournal& journal) {
            QString refusal;
            Plan plan = readPlan(lines, refusal);
            if (!refusal.isEmpty()) {
                journal.refuse(refusal);
                return false;
            }
            try {
                carryOut(folder, plan, journal);
            } catch (const OrvError& error) {
                problems << QStringLiteral(
                                "The renumbering of restored logbooks that was cut short could not be finished: ") +
                                error.description();
                return false;
            }
            if (!plan.passed.isEmpty())
                problems << QStringLiteral(
                                "The renumbering of restored logbooks that was cut short named files it did not "
                                "make; they are left as they are: %1.")
                                .arg(plan.passed.join(QStringLiteral(", ")));
            return true;
        },
        &refused);
    return refused + problems;
}

bool RenumberingUnfinishedIn(const QString& folder) { return JournalsOfKindIn(folder, kKind); }
