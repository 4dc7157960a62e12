// The program's own write and move code, run until it is killed, for the crash test:
//   crash_child save <info file> <notes length>   saves records 1, 2, 3, ... into the info file
//   crash_child move <source> <target>            moves the add-on file once
//   crash_child noted-move <journal> <source> <target>
//                                                 moves it once, noted in the journal of moves in flight,
//                                                 on a disk slow to sync its folders (so that a kill
//                                                 often finds the copy in place and the original not
//                                                 yet gone)
//   crash_child finish <journal>                  finishes the moves the journal holds, as a start does
// It prints "ready" when the work starts.
#include "addons/move_file.h"
#include "addons/move_journal.h"
#include "records/record_writer.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace kitvane;

namespace {

// Record n of the series: its rating and notes tell which record it is.
std::vector<RecordValue> record(int n, int notes_length) {
    return {RecordValue::whole_number(qint16(n % 26 + 1)), RecordValue::text(QString(notes_length, QChar(u'a' + n % 26)))};
}

// A disk that takes a while to put new names on the platter.
class SlowSyncFileSystem final : public SystemFileSystem {
public:
    int sync_folder(const QString& folder) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return SystemFileSystem::sync_folder(folder);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 5)
        return 2;
    std::puts("ready");
    std::fflush(stdout);
    if (args[1] == QLatin1String("save") && args.size() == 4) {
        const int length = args[3].toInt();
        for (int n = 1;; ++n) {
            const std::vector<RecordValue> values = record(n, length);
            RecordWriter writer;
            if (!writer.open(args[2]) || !writer.write(values) || !writer.close())
                return 1;
        }
    }
    if (args[1] == QLatin1String("move") && args.size() == 4) {
        SystemFileSystem fs;
        return move_file(args[2], args[3], fs).status ? 0 : 1;
    }
    if (args[1] == QLatin1String("noted-move") && args.size() == 5) {
        SlowSyncFileSystem fs;
        return move_file_noted(MoveJournal(args[2]), args[3], args[4], fs).status ? 0 : 1;
    }
    if (args[1] == QLatin1String("finish") && args.size() == 3) {
        SystemFileSystem fs;
        const MoveJournal::Finished found = MoveJournal(args[2]).finish_cut_short(fs);
        std::printf("finished %d kept %d unreadable %d\n", int(found.finished.size()), int(found.kept.size()), found.unreadable);
        return 0;
    }
    return 2;
}
