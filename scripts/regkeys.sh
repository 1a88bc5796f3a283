# The registry keys that the demo and the tests read or clear, as reg.exe
# and the robot name them: the product's two entries (written by the
# installer, deleted by the uninstaller) and the folders it asks for.
# Sourced; exported so that the differential test's Python sees them too.
export APP_PATHS='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Morvane.exe'
export UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
export SHELL_FOLDERS='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
export CURRENT_VERSION='HKLM\Software\Microsoft\Windows\CurrentVersion'
