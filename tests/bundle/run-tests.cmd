@echo off
rem Runs every test of this folder, one case after another, and keeps the results in results\
rem (README.txt says what to expect). Names of test programs given here run only those.
setlocal
"%~dp0test_runner.exe" %*
exit /b %ERRORLEVEL%
