// The UI tests run without a display, each process with a profile of its own.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
  // The test list is also read at build time, outside the test environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // --scale-factor=F: the screen scaled by F, as a desktop's scaling does.
  const QByteArray scaleOption = "--scale-factor=";
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]).startsWith(scaleOption))
      qputenv("QT_SCALE_FACTOR", QByteArray(argv[i]).mid(scaleOption.size()));
  }
  // ctest runs the tests side by side: each one reads and writes its own
  // profile, below the build tree's test home when there is one.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::tempPath());
  QDir().mkpath(base);
  QTemporaryDir profile(base + QStringLiteral("/ui-test-XXXXXX"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile.path()));

  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
