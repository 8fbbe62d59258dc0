copy c:\metrec\data\20261214\010937.bmp c:\Vantrel\upload\HUBU150.bmp
cd c:\
cd vantrel
sleep 10
cd c:\
cd program files
cd irfanview
i_view32 c:\vantrel\upload\HUBU150.bmp /resize=(384,288) /resample /convert=c:\vantrel\upload\HUBU150.jpg /jpgq=90 /silent
cd c:\
cd vantrel
sleep 10
ftp -s:C:\Vantrel\Script_HUBU1.txt ftp.station.net
ncftpput -f c:\Vantrel\login.cfg -F \\ c:\Vantrel\upload\HUBU150.jpg
ncftpput -f c:\Vantrel\login.cfg -F \\ c:\Vantrel\upload\HUBU150.txt
del c:\Vantrel\upload\*.* /Q
