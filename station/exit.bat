@echo off
rem Vantrel starts this script when its window closes: it empties the upload folder.
del /Q c:\Vantrel\upload\*.*
