// DOS names for host names: own names in upper case, the aliases, and masks.
#include "platform/dosnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace platform {
namespace {

// The DOS names of a directory of host names given as plain text.
std::vector<std::string> Assign(const std::vector<std::string>& hosts) {
  std::vector<HostName> names;
  names.reserve(hosts.size());
  for (const std::string& host : hosts) names.emplace_back(host);
  return AssignDosNames(names);
}

TEST(DosNames, ShortNameRules) {
  struct Case {
    std::string name;
    bool shortName;
    bool own;
  };
  // clang-format off
  const Case cases[] = {
      {"README.TXT", true, true},
      {"readme.txt", true, true},
      {"A", true, true},
      {"ABCDEFGH.ABC", true, true},
      {"ABCDEFGHI", false, false},
      {"A.ABCD", false, false},
      {"A.B.C", false, false},
      {"A B", false, false},
      {"A.", false, false},
      {"", false, false},
      {"a+b", false, false},
      {"tab\tname", false, false},
      {"caf\xC3\xA9", true, true},
      {"caf\xE9", true, false},  // a short name, but its bytes are not UTF-8
      {"{x}(y)@'`", false, false},
      {"{x}(y)@", true, true},
      {".bashrc", false, true},
      {".gitignore", false, false},
      {".config.jsn", false, true},
      {".abcdefgh.txt", false, false},
      {".", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(IsShortName(c.name), c.shortName) << c.name;
    EXPECT_EQ(HasOwnName(HostName(c.name)), c.own) << c.name;
    // As a DOS name, a byte of 80h or more is a character of code page 437.
    EXPECT_EQ(IsDosName(c.name), c.own || c.name == "caf\xE9") << c.name;
  }
}

// An alias is two characters of the name, four hexadecimal digits of the
// host name's hash, "~1" and the extension's first three characters.
TEST(DosNames, AliasesFollowTheHashedForm) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"a long name.txt", "AL336B~1.TXT"},
      {"archive.tar.gz", "ARB129~1.GZ"},
      {"x.html", "X4DC0~1.HTM"},
      {"has space", "HA3D61~1"},
      {"ctl\x01\x02x", "CTE997~1"},
      {".gitignore", ".GID515~1"},
      {".verylongname.conf", ".V2624~1.CON"},  // a dot name stays within 12 characters
      {"...", ".16DA~1"},
      {std::string(200, 'n') + ".dat", "NN2B9C~1.DAT"},
      {"Readme File.txt", "RE6312~1.TXT"},  // names that differ only in case
      {"README FILE.TXT", "REDDCC~1.TXT"},  // have aliases of their own
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assign({c.host}), std::vector<std::string>{c.dos}) << c.host;
  }
}

// Host names are UTF-8; a name whose characters code page 437 holds is that
// text in upper case, others get aliases in which characters without a code
// stand as "_".
TEST(DosNames, Utf8HostNamesAreTheirCodePage437Text) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"caf\xC3\xA9.txt", "CAF\x90.TXT"},                            // café.txt: CAFÉ.TXT
      {"\xC3\x9Cn\xC3\xAF", "\x9AN\x8B"},                            // Ünï: ÜNï, no capital Ï
      {"\xCE\xA9\xC3\x9F.\xC3\xB1", "\xEA\xE1.\xA5"},                // Ωß.ñ: Ωß.Ñ
      {".\xC3\xA9t\xC3\xA9", ".\x90T\x90"},                          // .été: .ÉTÉ
      {"na\xC3\xAFve file.txt", "NA442D~1.TXT"},                     // naïve file.txt
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "__47FC~1.TXT"},  // 日本語.txt
      {"\xE2\x84\xA6", "_770D~1"},                                   // the ohm sign, not Ω
      {"cafe\xCC\x81.txt", "CA4315~1.TXT"},                          // e and a combining accent
      {"\xE2\x98\xBA.txt", "_C587~1.TXT"},  // ☺ is a screen symbol, never a name's letter
      {"caf\xE9.txt", "CA0C46~1.TXT"},      // Latin-1, not UTF-8
      {"\xC0\xAF.txt", "__6261~1.TXT"},     // an overlong form
      {"x\xC3", "X_C56E~1"},                // cut in the middle of a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(Assign({c.host}), std::vector<std::string>{c.dos});
    bool exact = false;
    const std::string text = DosTextOf(HostName(c.host), exact);
    EXPECT_EQ(HasOwnName(HostName(c.host)), UpperCase(text) == c.dos);
    if (HasOwnName(HostName(c.host))) {
      EXPECT_TRUE(exact);
      EXPECT_EQ(HostNameOf(text), HostName(c.host));  // its text leads back
    }
  }
}

TEST(DosNames, HostNamesWithTheSameCodePage437TextGetDistinctNames) {
  // "caf_.txt" is CAF_.TXT; the Latin-1 name shows the same text but is aliased.
  EXPECT_EQ(Assign({"caf\xE9.txt", "caf_.txt"}),
            (std::vector<std::string>{"CA0C46~1.TXT", "CAF_.TXT"}));
  // 日.txt and 本.txt: both "_.txt", told apart by their hashes.
  EXPECT_EQ(Assign({"\xE6\x9C\xAC.txt", "\xE6\x97\xA5.txt"}),
            (std::vector<std::string>{"_B907~1.TXT", "_C5DB~1.TXT"}));
  // An alias never takes the own name of another entry: it counts up.
  EXPECT_EQ(Assign({"\xE6\x97\xA5.txt", "_C5DB~1.TXT"}),
            (std::vector<std::string>{"_C5DB~2.TXT", "_C5DB~1.TXT"}));
}

TEST(DosNames, HostTextIsPrintedWithControlsEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // clang-format off
  const Case cases[] = {
      {"/home/me/work", "/home/me/work"},
      {"/tmp/\x1B]2;owned\x07", "/tmp/\\x1B]2;owned\\x07"},
      {"line\nbreak\ttab\x7F", "line\\x0Abreak\\x09tab\\x7F"},
      {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},  // UTF-8 stays
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},                         // C1 control in UTF-8
      {"\x9B" "2J", "\\x9B2J"},                                   // a lone byte
      {"a\\b", "a\\\\b"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PrintableHostText(c.text), c.shown) << c.shown;
}

// Ten host names whose aliases collide (same two letters, same hash E0C3):
// they count up in the byte order of their host names, skipping a kept name,
// and the tenth gives a letter to the longer count.
TEST(DosNames, CollidingAliasesCountUpInHostNameOrder) {
  const std::vector<std::string> hosts = {
      "longname9374.txt",  "longname21885.txt",  "longname24554.txt", "longname42866.txt",
      "longname53464.txt", "longname55211.txt",  "longname60891.txt", "longname65605.txt",
      "longname69765.txt", "longname110944.txt", "LOE0C3~3.TXT"};
  const std::vector<std::string> expected = {"LE0C3~11.TXT", "LOE0C3~2.TXT", "LOE0C3~4.TXT",
                                             "LOE0C3~5.TXT", "LOE0C3~6.TXT", "LOE0C3~7.TXT",
                                             "LOE0C3~8.TXT", "LOE0C3~9.TXT", "LE0C3~10.TXT",
                                             "LOE0C3~1.TXT", "LOE0C3~3.TXT"};
  EXPECT_EQ(Assign(hosts), expected);
}

// A walk names a few entries of a directory (its subdirectories) beside the
// others, leaving out the dot names when it names none: each named entry
// gets the name a full naming of the directory gives.
TEST(DosNames, NamingSomeEntriesGivesTheNamesOfTheWholeDirectory) {
  std::vector<std::string> hosts = {"longname9374.txt",   "longname21885.txt", "longname24554.txt",
                                    "longname42866.txt",  "longname53464.txt", "longname55211.txt",
                                    "longname60891.txt",  "longname65605.txt", "longname69765.txt",
                                    "longname110944.txt", "LOE0C3~3.TXT",      "loe0c3~5.txt",
                                    "longname9374",       "longname9374.text", "LONGNA~1.TXT",
                                    "README.TXT",         ".longname9374.txt", "caf\xC3\xA9.txt",
                                    "\xE6\x97\xA5.txt",   "_C5DB~1.TXT",       "x",
                                    std::string(40, 'y')};
  // Names equal but for case to others of the directory.
  for (const char* twin :
       {"readme.txt", "Readme.txt", "Foo", "fOO", "X", ".Bashrc", ".bashrc", "CAF\xC3\x89.TXT"}) {
    hosts.emplace_back(twin);
  }
  const std::vector<std::string> whole = Assign(hosts);
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    std::vector<HostName> others;
    for (std::size_t k = 0; k < hosts.size(); ++k) {
      if (k != i && (hosts[i][0] == '.' || hosts[k][0] != '.')) others.emplace_back(hosts[k]);
    }
    EXPECT_EQ(AssignDosNames({HostName(hosts[i])}, others), std::vector<std::string>{whole[i]})
        << hosts[i];
  }
}

// A host name that is a valid DOS name shows in upper case, in its own
// letters where code page 437 has their capitals; other names keep their
// aliases.
TEST(DosNames, OwnNamesAreInUpperCase) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT"},
      {"caf\xC3\xA9.txt", "CAF\x90.TXT"},  // café.txt: CAFÉ.TXT
      {"Makefile", "MAKEFILE"},
      {"MiXed.TxT", "MIXED.TXT"},
      {"voil\xC3\xA0.txt", "VOIL\x85.TXT"},  // voilà.txt: no capital À in code page 437
      {".bashrc", ".BASHRC"},
      {"a long name.txt", "AL336B~1.TXT"},
      {"Quarterly report 2026.txt", "QU7A1C~1.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assign({c.host}), std::vector<std::string>{c.dos}) << c.host;
  }
}

// Names equal but for case: the one in upper case keeps the name, else the
// one in lower case, else the first in byte order; the others get aliases
// of their own.
TEST(DosNames, NamesEqualButForCaseGetDistinctNames) {
  struct Case {
    std::vector<std::string> hosts;
    std::vector<std::string> dos;
  };
  const Case cases[] = {
      {{"readme.txt", "README.TXT"}, {"RE5D2C~1.TXT", "README.TXT"}},
      {{"Readme.txt", "readme.txt"}, {"RE42B3~1.TXT", "README.TXT"}},
      {{"ReadMe.txt", "Readme.txt"}, {"README.TXT", "RE42B3~1.TXT"}},
      {{"Makefile", "makefile", "MAKEFILE"}, {"MAE074~1", "MA2D73~1", "MAKEFILE"}},
      {{"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT"}, {"CA99E1~1.TXT", "CAF\x90.TXT"}},
      {{".bashrc", ".BASHRC"}, {".BA68CA~1", ".BASHRC"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assign(c.hosts), c.dos) << c.hosts.front();
  }
}

// An alias depends on its host name alone: deleting, adding or renaming the
// other entries of the directory never changes it.
TEST(DosNames, AliasesStayWhenTheDirectoryChanges) {
  const std::vector<std::string> all = {"annual report 2023.txt", "annual report 2024.txt",
                                        "annual report 2025.txt", "annual report 2026.txt"};
  const std::vector<std::string> before = Assign(all);
  EXPECT_EQ(before, (std::vector<std::string>{"AN14DC~1.TXT", "AN0F43~1.TXT", "ANE587~1.TXT",
                                              "AN4D29~1.TXT"}));
  for (std::size_t gone = 0; gone < all.size(); ++gone) {
    std::vector<std::string> rest, expected;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i == gone) continue;
      rest.push_back(all[i]);
      expected.push_back(before[i]);
    }
    rest.push_back("annual report 2027.txt");  // a newcomer takes no one's alias
    const std::vector<std::string> after = Assign(rest);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.end() - 1), expected) << all[gone];
  }
}

// Every DOS name of a directory is distinct ignoring case, at most 12
// characters, without blanks, and the same whatever order the host names
// come in.
TEST(DosNames, NamesAreStableAndDistinct) {
  std::vector<std::string> hosts = {"Foo",
                                    "foo",
                                    "FOO.txt",
                                    "foo.TXT",
                                    "a long name.txt",
                                    "a long NAME.txt",
                                    "a long name.TXT",
                                    ".hidden",
                                    ".Hidden",
                                    ".a very long hidden name",
                                    "LONGNA~1.TXT",
                                    "naïve file.txt",
                                    "café.txt",
                                    "caf\xE9.txt",
                                    "caf_.txt",
                                    "日本語.txt",
                                    "日本語.text",
                                    "tab\there",
                                    std::string(200, 'x')};
  for (int i = 0; i < 30; ++i) hosts.push_back("generated file " + std::to_string(i) + ".text");
  const std::vector<std::string> first = Assign(hosts);
  std::set<std::string> distinct;  // ignoring case, as DOS compares names
  for (const std::string& name : first) distinct.insert(UpperCase(name));
  EXPECT_EQ(distinct.size(), hosts.size());
  for (const std::string& name : first) {
    EXPECT_LE(name.size(), 12u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
  }
  std::mt19937 random(7);
  std::vector<std::size_t> order(hosts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::string> shuffled;
  shuffled.reserve(order.size());
  for (std::size_t i : order) shuffled.push_back(hosts[i]);
  const std::vector<std::string> again = Assign(shuffled);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(again[k], first[order[k]]);
}

TEST(DosNames, MaskMatching) {
  struct Case {
    std::string name, mask;
    bool matches;
  };
  const Case cases[] = {
      {"README.TXT", "*.*", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"README.TXT", "*", false},
      {"README.TXT", "*.TXT", true},
      {"readme.txt", "*.TXT", true},
      {"README.TXT", "R?ADME.*", true},
      {"AB", "AB?", true},
      {"ABC", "AB", false},
      {"AB", "ABC", false},
      {".bashrc", "*.*", true},
      {".", "*.*", true},
      {"..", "*.*", true},
      {"A.B", "*.C", false},
      {"LONGNA~1.TXT", "LONG*.T?T", true},
      {"caf\x82.txt", "CAF\x90.TXT", true},  // café.txt and CAFÉ.TXT: case beyond ASCII
      {"\x81"
       "ber",
       "\x9A"
       "B*",
       true},                              // über and ÜB*
      {"caf\x82.txt", "CAFE.TXT", false},  // an accent is no case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
  }
}

}  // namespace
}  // namespace platform
