// What the fixed operation lists leave on a PC, compared whole with the texts in fixtures/.
