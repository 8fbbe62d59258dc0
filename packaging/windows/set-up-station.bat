@echo off
rem Sets up a station in C:\Vantrel: asks for its name, then has
rem VantrelConsole.exe --init-station lay out its files (it never overwrites one).
echo Vantrel: setting up the station in C:\Vantrel
echo.
set /p NAME=Station name (letters, digits, _ and -, e.g. HUBU1): 
"%~dp0VantrelConsole.exe" --init-station "%NAME%"
echo.
pause
