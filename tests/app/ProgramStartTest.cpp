// The program as a clerk's desk runs it: the laptop screen the tests render on, Qt's own texts
// in Italian, and the program itself started by a script in a home of its own.
#include "ItalianQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

struct Outcome {
    bool finished = false;
    int code = -1;
    QString out;
    QString err;
};

// The program (or the tool that takes the documentation's pictures of its desk) started as a
// script starts it, with `home` as the user's home: its answer within a minute, or not finished
// (a window waiting for a person that nobody will close).
Outcome run(const QStringList& arguments, const QString& home,
            const QString& executable = QStringLiteral(DETTAGLIO_PROGRAM)) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_STATE_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    program.setProcessEnvironment(environment);
    program.start(executable, arguments);
    Outcome result;
    result.finished = program.waitForFinished(60000);
    if (!result.finished) program.kill();
    result.code = program.exitCode();
    result.out = QString::fromUtf8(program.readAllStandardOutput());
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

QString logOf(const QString& home) {
    QFile log(home + QStringLiteral("/.local/state/Contabilita/Dettaglio effetti/dettaglio.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

}  // namespace

TEST(ClerkDesk, TheScreenIsALaptopAndQtSpeaksItalian) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    ASSERT_TRUE(ItalianQt::install(*qApp)) << "Qt's Italian translation (qt6-translations-l10n) is missing";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Close);
    QStringList buttons;
    for (const QAbstractButton* b : box.buttons()) buttons << b->text();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&No", "&Sì", "Annulla", "Chiudi"}));
}

TEST(ProgramStart, TheHelpIsItalian) {
    const QTemporaryDir home;
    const Outcome help = run({QStringLiteral("--help")}, home.path());
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    for (const char* line : {"Utilizzo:", "Opzioni:", "Mostra questa guida.", "--today <data>"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(line))) << line << "\n" << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("Displays"))) << help.out.toStdString();
    // The documentation's pictures are the tool's business, not the clerk's.
    for (const char* option : {"--screenshot", "--pdf", "--timing"})
        EXPECT_FALSE(help.out.contains(QLatin1String(option))) << option;
    const Outcome tool = run({QStringLiteral("--help")}, home.path(), QStringLiteral(DESK_PICTURES_PROGRAM));
    EXPECT_TRUE(tool.out.contains(QStringLiteral("--screenshot-form")) &&
                tool.out.contains(QStringLiteral("--db")))
        << tool.out.toStdString();
}

// A database that does not open, a file that is no database, a data source the ODBC driver
// manager does not know, a server that refuses: the script is told why in Italian on its error
// stream and the program stops with a code that is not zero, no window waiting for a person.
// The drivers' own words (and never a password) go to the user's technical log.
TEST(ProgramStart, AScriptedRunThatCannotStartSaysWhyAndStops) {
    const QTemporaryDir home;
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("non sono un database\n");
    text.close();
    const QStringList databases{
        QStringLiteral("sqlite:") + home.filePath(QStringLiteral("manca/ditta.sqlite")),
        QStringLiteral("sqlite:") + text.fileName(),
        QStringLiteral("odbc:DSN=kv_nessuna_fonte;UID=mrossi;PWD=Segreta.1"),
        QStringLiteral("postgresql://mrossi:Segreta.1@localhost:1/contabilita"),
    };
    for (const QString& db : databases) {
        const Outcome start =
            run({QStringLiteral("--db"), db, QStringLiteral("--user"), QStringLiteral("MROSSI"),
                 QStringLiteral("--password"), QStringLiteral("Segreta.2")},
                home.path());
        ASSERT_TRUE(start.finished) << "a window waits for a person: " << db.toStdString();
        EXPECT_NE(start.code, 0) << db.toStdString();
        EXPECT_TRUE(start.err.contains(QStringLiteral("Impossibile aprire il database")) ||
                    start.err.contains(QStringLiteral("Utente o password non validi.")))
            << start.err.toStdString();
        EXPECT_TRUE(
            start.err.contains(QStringLiteral("/.local/state/Contabilita/Dettaglio effetti/dettaglio.log")))
            << start.err.toStdString();
        for (const char* engineText : {"QSQLITE", "QPSQL", "QODBC", "unixODBC", "Driver Manager", "Segreta"})
            EXPECT_FALSE(start.err.contains(QLatin1String(engineText))) << start.err.toStdString();
    }
    const QString log = logOf(home.path());
    EXPECT_TRUE(log.contains(QStringLiteral("[unixODBC]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("QPSQL"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Segreta"))) << log.toStdString();
}

// From a new home the desk makes the demo company, signs the clerk in and the pictures' tool
// saves the picture of the first Bill's form: the module's plugin found from where it runs.
TEST(ProgramStart, AScriptedSignInOpensTheDemoBill) {
    const QTemporaryDir home;
    const QString picture = home.filePath(QStringLiteral("scheda.png"));
    const Outcome start =
        run({QStringLiteral("--user"), QStringLiteral("MROSSI"), QStringLiteral("--password"),
             QStringLiteral("Rossi.2024"), QStringLiteral("--screenshot-form"), picture},
            home.path(), QStringLiteral(DESK_PICTURES_PROGRAM));
    ASSERT_TRUE(start.finished);
    EXPECT_EQ(start.code, 0) << start.err.toStdString();
    EXPECT_GT(QImage(picture).width(), 800);
    EXPECT_TRUE(QFile::exists(
        home.filePath(QStringLiteral(".local/share/Contabilita/Dettaglio effetti/demo.sqlite"))));
}
