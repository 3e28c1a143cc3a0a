// Prints, for each file named, the MIME type that the desktop's database gives it by its name
// alone and by its content alone: "FILE NAME-TYPE CONTENT-TYPE". The database is the one
// XDG_DATA_DIRS names, as for any program on the desktop.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QMimeDatabase types;
    QTextStream out(stdout);
    for (const QString& file : QCoreApplication::arguments().mid(1)) {
        out << file << ' ' << types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name()
            << ' ' << types.mimeTypeForFile(file, QMimeDatabase::MatchContent).name() << '\n';
    }
    return 0;
}
