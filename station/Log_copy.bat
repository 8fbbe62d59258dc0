@echo off
rem Vantrel starts this script at every upload tick and reads the copy 10 s later.
rem MetRec writes its log to c:\metrec\Metrec.log; Vantrel reads c:\metrec\metrec2.log.
copy /Y c:\metrec\Metrec.log c:\metrec\metrec2.log > nul
