// What every window is given, compared whole with the texts in fixtures/.
