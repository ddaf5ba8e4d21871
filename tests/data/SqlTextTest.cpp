#include "ConnectionString.h"
#include "SqlDialect.h"
#include "SqlText.h"
#include "SuiteError.h"

#include <gtest/gtest.h>

TEST(SqlText, SplitsBatchesOnlyOutsideLiterals) {
    const QStringList parts = SqlText::splitStatements(
        QStringLiteral(" SELECT 'a;b' AS X FROM T WHERE N = 'it''s; fine' ; SELECT 2 ;; "));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], QStringLiteral("SELECT 'a;b' AS X FROM T WHERE N = 'it''s; fine'"));
    EXPECT_EQ(parts[1], QStringLiteral("SELECT 2"));
}

TEST(SqlText, RemovesTableHintsButNotTextThatLooksLikeThem) {
    const QString out = SqlText::removeTableHints(
        QStringLiteral("SELECT * FROM A WITH (NOLOCK) JOIN B with(nolock) ON 1=1 WHERE N = 'WITH (NOLOCK)'"));
    EXPECT_FALSE(
        out.left(out.indexOf(QLatin1Char('\''))).contains(QStringLiteral("NOLOCK"), Qt::CaseInsensitive));
    EXPECT_TRUE(out.endsWith(QStringLiteral("'WITH (NOLOCK)'")));
}

TEST(SqlText, ReadsTheConditionalInsertOfTheDocumentRegister) {
    const QString sql = QStringLiteral(
        "IF ( ( SELECT COUNT(*) FROM CO99_MASTERDOC WHERE CO99_DITTA_CG18 = 1 AND CO99_NUMREG = 'E) END' ) = "
        "0 ) "
        "BEGIN INSERT INTO CO99_MASTERDOC ( CO99_DITTA_CG18 , CO99_NUMREG ) VALUES ( 1 , 'E) END' ) END");
    const auto c = SqlText::parseConditional(sql);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->condition, QStringLiteral("( SELECT COUNT(*) FROM CO99_MASTERDOC WHERE CO99_DITTA_CG18 = 1 "
                                           "AND CO99_NUMREG = 'E) END' ) = 0"));
    EXPECT_EQ(c->body,
              QStringLiteral(
                  "INSERT INTO CO99_MASTERDOC ( CO99_DITTA_CG18 , CO99_NUMREG ) VALUES ( 1 , 'E) END' )"));
    EXPECT_FALSE(SqlText::parseConditional(QStringLiteral("SELECT 1")).has_value());
    EXPECT_FALSE(SqlText::parseConditional(QStringLiteral("IF (1=1 BEGIN X END")).has_value());

    const auto statements =
        SqlDialect::create(SqlDialect::Engine::Sqlite)->translate(sql + QStringLiteral(" ; DELETE FROM X"));
    ASSERT_EQ(statements.size(), 2);
    EXPECT_FALSE(statements[0].guard.isEmpty());
    EXPECT_TRUE(statements[1].guard.isEmpty());
    // SQL Server gets the text as it stands.
    const auto asIs = SqlDialect::create(SqlDialect::Engine::SqlServer)->translate(sql);
    ASSERT_EQ(asIs.size(), 1);
    EXPECT_EQ(asIs[0].sql, sql);
}

TEST(SqlText, QuotesTextSoThatItStaysData) {
    EXPECT_EQ(SqlText::quote(QStringLiteral("O'Brien'; DROP TABLE X; --")),
              QStringLiteral("'O''Brien''; DROP TABLE X; --'"));
    const QStringList parts =
        SqlText::splitStatements(QStringLiteral("SELECT ") + SqlText::quote(QStringLiteral("a';b")));
    EXPECT_EQ(parts.size(), 1);
}

TEST(ConnectionString, NamesEngineAndPlace) {
    const auto pg = ConnectionString::parse(QStringLiteral("postgresql://u:p@db.local:5433/ditta?schema=s1"));
    EXPECT_EQ(pg.engine, SqlDialect::Engine::PostgreSql);
    EXPECT_EQ(pg.databaseName, QStringLiteral("ditta"));
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.user, QStringLiteral("u"));
    EXPECT_EQ(pg.schema, QStringLiteral("s1"));
    const auto socket = ConnectionString::parse(QStringLiteral("postgresql:///kv?host=/var/run/postgresql"));
    EXPECT_EQ(socket.host, QStringLiteral("/var/run/postgresql"));
    EXPECT_EQ(ConnectionString::parse(QStringLiteral("sqlite:/tmp/x.db")).databaseName,
              QStringLiteral("/tmp/x.db"));
    // Through ODBC the engine is the database's, known once connected; our options follow the text.
    const auto odbc =
        ConnectionString::parse(QStringLiteral("odbc:DSN=ditta;PWD={a?b};?schema=s1&user=X%20Y"));
    EXPECT_FALSE(odbc.engine.has_value());
    EXPECT_EQ(odbc.databaseName, QStringLiteral("DSN=ditta;PWD={a?b};"));
    EXPECT_EQ(odbc.schema, QStringLiteral("s1"));
    EXPECT_EQ(odbc.user, QStringLiteral("X Y"));
    for (const char* bad : {"", "mysql://x", "sqlite:", "postgresql://host", "sqlite:/tmp/x.db?user="})
        EXPECT_THROW(ConnectionString::parse(QString::fromLatin1(bad)), SuiteError) << bad;

    // Signed in: any role name and password survive the trip; SQLite names its user.
    const QString odd = QString::fromUtf8("strano utente'@:/%è");
    const auto signedIn = ConnectionString::parse(
        ConnectionString::asRole(QStringLiteral("postgresql://db.local/ditta?schema=s1"), odd, odd + u'!'));
    EXPECT_EQ(signedIn.user, odd);
    EXPECT_EQ(signedIn.password, odd + u'!');
    EXPECT_EQ(signedIn.schema, QStringLiteral("s1"));
    const auto pair = ConnectionString::parse(ConnectionString::asRole(
        QStringLiteral("postgresql://old@h1:5432,h2:5433/ditta?target_session_attrs=read-write"), odd,
        QString()));
    EXPECT_EQ(pair.user, odd);
    EXPECT_TRUE(pair.connectOptions.contains(QStringLiteral("port=5432,5433")));
    const auto file =
        ConnectionString::parse(ConnectionString::asUser(QStringLiteral("sqlite:/tmp/x.db"), odd));
    EXPECT_EQ(file.databaseName, QStringLiteral("/tmp/x.db"));
    EXPECT_EQ(file.user, odd);
    // Over ODBC the role replaces the text's own user and password, braced where it must be.
    const QString role = ConnectionString::asRole(
        QStringLiteral("odbc:Driver={PostgreSQL Unicode};uid=old;Server=h;pwd={x;y};?schema=s1"), odd,
        QStringLiteral("p;}") + odd);
    const auto viaOdbc = ConnectionString::parse(role);
    EXPECT_EQ(viaOdbc.schema, QStringLiteral("s1"));
    EXPECT_FALSE(viaOdbc.databaseName.contains(QStringLiteral("old")));
    EXPECT_FALSE(viaOdbc.databaseName.contains(QStringLiteral("x;y")));
    EXPECT_TRUE(viaOdbc.databaseName.contains(QStringLiteral("PWD={p;}}") + odd + u'}'))
        << role.toStdString();
    EXPECT_FALSE(ConnectionString::shown(role).contains(QStringLiteral("p;")));
    // A password never shows in the message about a text that does not parse.
    try {
        ConnectionString::parse(QStringLiteral("postgresql://u:segreta@bad host/ditta"));
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("segreta"))) << e.description().toStdString();
    }
}

TEST(ConnectionString, APrimaryAndItsStandbyAreTriedInTurnForTheOneThatWrites) {
    const auto url = ConnectionString::parse(
        QStringLiteral("postgresql://u@pg1:5432,pg2:5433/ditta?target_session_attrs=read-write&schema=s1"));
    EXPECT_EQ(url.databaseName, QStringLiteral("ditta"));
    EXPECT_EQ(url.user, QStringLiteral("u"));
    EXPECT_EQ(url.schema, QStringLiteral("s1"));
    EXPECT_TRUE(url.host.isEmpty());
    EXPECT_EQ(url.connectOptions,
              QStringLiteral("host=pg1,pg2 port=5432,5433 target_session_attrs=read-write"));
    const auto sockets = ConnectionString::parse(
        QStringLiteral("postgresql:///kv?host=/tmp/kv&port=5433,5434&connect_timeout=5"));
    EXPECT_EQ(sockets.connectOptions,
              QStringLiteral("host=/tmp/kv,/tmp/kv port=5433,5434 connect_timeout=5"));
    EXPECT_TRUE(ConnectionString::parse(QStringLiteral("postgresql://h:5432/kv")).connectOptions.isEmpty());
    // Nothing that would add a keyword of its own to the driver's options, nor lists that do not pair.
    for (const char* bad :
         {"postgresql:///kv?host=/a,/b&port=1,2,3", "postgresql:///kv?host=a,b&port=x,2",
          "postgresql://a:1,:2/kv", "postgresql:///kv?target_session_attrs=any%20sslmode%3Ddisable",
          "postgresql:///kv?host=/a,/b%20c"})
        EXPECT_THROW(ConnectionString::parse(QString::fromLatin1(bad)), SuiteError) << bad;
}

TEST(SqlText, ACallersFragmentStaysOnePartOfOneStatement) {
    for (const char* good : {"", "EF01_SCADE_S >= '20240101' AND (EF01_INDSTATO_S = 0 OR [EF01_NUMEFF] > 3)",
                             "EF01_NUMDOCORIG = 'l''è; -- /* (non chiusa'", "EF01_SCADE_S DESC, EF01_NUMEFF"})
        EXPECT_FALSE(SqlText::fragmentProblem(QString::fromUtf8(good)).has_value()) << good;
    for (const char* bad :
         {"1=1) ; DELETE FROM EF04_SCADNOTE WHERE (1=1", "1=1; SELECT 1", "1=1) --", "1=1 /* x */",
          "EF01_NUMDOCORIG = 'x", "EF01_NUMDOCORIG = 'x''", "(1=1", "1=1) OR (1=1", "]"})
        EXPECT_TRUE(SqlText::fragmentProblem(QString::fromUtf8(bad)).has_value()) << bad;
}
