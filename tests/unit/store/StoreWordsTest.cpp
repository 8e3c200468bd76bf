// What the record store reads and writes as text: where a password hides in a location, the
// station in a file's name, offsets and times as users type them, the queue's lines, and the
// settings file that holds the location.
#include "core/store/ImportQueue.h"
#include "core/store/StationFromFile.h"
#include "core/store/StoreSettings.h"
#include "core/store/StoreTime.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fenta21::test {
namespace {

using namespace fenta21::store;

TEST(StoreWords, APasswordIsNeverShown) {
    struct Case {
        std::string location;
        std::string shown;
    };
    const Case cases[] = {
        {"postgresql://loggers:s3cr%40t@db.example:5432/records", "postgresql://loggers:***@db.example:5432/records"},
        {"postgres://db.example/records?user=a&password=pw1&sslmode=require",
         "postgres://db.example/records?user=a&password=***&sslmode=require"},
        {"postgresql://loggers@db.example/records", "postgresql://loggers@db.example/records"},
        {"postgresql:///records?host=/run/postgresql", "postgresql:///records?host=/run/postgresql"},
        {"records.sqlite", "records.sqlite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutPassword(c.location), c.shown);
        EXPECT_EQ(hidePassword("cannot connect to " + c.location + ": bad password", c.location),
                  "cannot connect to " + c.shown + ": bad password");
    }
    // libpq may say the password as it read it, decoded.
    EXPECT_EQ(hidePassword("password \"s3cr@t\" refused", cases[0].location), "password \"***\" refused");
}

TEST(StoreWords, AStationIsThePartOfAFileNameBeforeItsStamp) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/KAWABE2_261208_0945.v38", "KAWABE2"},
        {"/data/KAWABE2_261208_0945_2.v38", "KAWABE2"},
        {"NAME_WITH_UNDERSCORES_260401_0000.V38", "NAME_WITH_UNDERSCORES"},
        {"/data/河辺_260401_0000.v38", "河辺"},
        {"/data/handmade.v38", "handmade"},
        {"/data/_260401_0000.v38", "_260401_0000"},
        {"/data/KAWABE_2612_0945.v38", "KAWABE_2612_0945"},
    };
    for (const auto& [path, station] : cases) EXPECT_EQ(stationFromFileName(path), station) << path;
}

TEST(StoreWords, OffsetsAndTimesAreReadAsTypedOrRefused) {
    const std::pair<const char*, std::optional<int>> offsets[] = {
        {"+09:00", 540}, {"+0900", 540}, {"+09", 540}, {"-05:30", -330}, {"Z", 0},
        {"+18:01", std::nullopt}, {"09:00", std::nullopt}, {"+9:00", std::nullopt}, {"+09:60", std::nullopt},
    };
    for (const auto& [text, minutes] : offsets) EXPECT_EQ(parseUtcOffset(text), minutes) << text;
    EXPECT_EQ(utcOffsetText(-330), "-05:30");

    const std::int64_t midnightUtc = 1796083200;  // 2026-12-01T00:00:00Z
    const std::pair<const char*, std::optional<std::int64_t>> times[] = {
        {"2026-12-01", midnightUtc - 9 * 3600},
        {"2026-12-01T09:00", midnightUtc},
        {"2026-12-01 09:00:30", midnightUtc + 30},
        {"2026-12-01T00:00:00Z", midnightUtc},
        {"2026-12-01T00:00:00-01:00", midnightUtc + 3600},
        {"2026-13-01", std::nullopt}, {"2026-12-01T24:00", std::nullopt}, {"yesterday", std::nullopt},
        {"2026-12-01T09:00+09:00x", std::nullopt},
    };
    for (const auto& [text, utc] : times) EXPECT_EQ(parseUserTime(text, 540), utc) << text;
    EXPECT_EQ(isoTime(midnightUtc, 540), "2026-12-01T09:00:00+09:00");
}

TEST(StoreWords, AQueuedCollectionReadsBackWhateverItsTextsHold) {
    QueuedCollection queued;
    queued.id = "4242-00ff00ff00ff00ff";
    CollectionFinished& c = queued.collection;
    c.origin = CollectionOrigin::List;
    c.station = 12;
    c.stationName = "河辺\t100%";
    c.unit = 3;
    c.port = 2;
    c.started = {2026, 12, 8, 9, 30, 15};
    c.finished = {2026, 12, 8, 9, 31, 0};
    c.result = 0;
    c.message = "line one\r\nline two";
    c.dataFile = "/data/odd\nname_261208_0930.v38";
    c.csvFile = "/data/odd\nname_261208_0930.csv";
    c.conversion = CsvFileResult{c.dataFile, c.csvFile, CsvFileOutcome::Converted, {}, false};
    c.bytesReceived = 123456;
    c.blocksReceived = 121;
    c.retries = 2;
    c.clearSent = c.clearAnswered = true;

    std::string line = queueLine(queued);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    std::optional<QueuedCollection> back = parseQueueLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, queued.id);
    EXPECT_EQ(back->collection, queued.collection);
    EXPECT_TRUE(back->hasDataFile());

    c.conversion.reset();  // a text listing
    back = parseQueueLine(queueLine(queued));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasDataFile());
    for (const char* damaged : {"", "id\t1", "id\t9\t-1\tname\t0\t1\t2026-1-1-0-0-0\t2026-1-1-0-0-0\t0\t\t\t\t-\t0\t0\t0\t0\t0"})
        EXPECT_FALSE(parseQueueLine(damaged)) << damaged;
}

TEST(StoreWords, TheQueueAndTheLocationAreKeptInTheHome) {
    TempHome home;
    std::string problem;
    ASSERT_TRUE(saveStoreLocation(home.path(), "postgresql://loggers:pw@db/records", problem)) << problem;
    EXPECT_EQ(storeLocation(home.path()), "postgresql://loggers:pw@db/records");
    struct stat info {};
    ASSERT_EQ(::stat(home.file(kStoreSettingsFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QueuedCollection first{"a-1", {}};
    first.collection.dataFile = "/data/A_261208_0930.v38";
    QueuedCollection second{"b-2", {}};
    ASSERT_TRUE(queueCollection(home.path(), first, problem)) << problem;
    ASSERT_TRUE(queueCollection(home.path(), second, problem)) << problem;
    home.write(kImportQueueFileName, home.read(kImportQueueFileName) + "a line no program wrote\n");
    EXPECT_TRUE(unqueueCollection(home.path(), "a-1"));
    std::vector<QueuedCollection> left = queuedCollections(home.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, "b-2");
    EXPECT_TRUE(unqueueCollection(home.path(), "not-queued"));
}

}  // namespace
}  // namespace fenta21::test
