// The .NET side of the save-file interoperability test: writes and reads GameData with
// BinaryFormatter. Built as Assembly-CSharp.exe so that the type's assembly is the game's.
//     mono Assembly-CSharp.exe write FILE NOVICE GOLD LEVEL ADCOUNT NEWEQUIPCOUNT [CAPACITY]
//     mono Assembly-CSharp.exe read FILE
// Lists are written as comma-separated numbers, "-" for an empty list; CAPACITY pre-sizes both
// lists so that their storage is larger than their contents.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GameData
{
    public int NoviceGuide;
    public int Gold;
    public int Level;
    public List<int> AdCount = new List<int>();
    public List<int> newEquipCount = new List<int>();
}

public static class GameDataPeer
{
    static List<int> ParseList(string text, int capacity)
    {
        var list = capacity > 0 ? new List<int>(capacity) : new List<int>();
        if (text == "-") return list;
        foreach (var item in text.Split(',')) list.Add(int.Parse(item));
        return list;
    }

    static string Show(List<int> list)
    {
        return list.Count == 0 ? "-" : string.Join(",", list);
    }

    public static int Main(string[] args)
    {
        try
        {
            var formatter = new BinaryFormatter();
            if (args.Length >= 7 && args[0] == "write")
            {
                int capacity = args.Length > 7 ? int.Parse(args[7]) : 0;
                var data = new GameData
                {
                    NoviceGuide = int.Parse(args[2]),
                    Gold = int.Parse(args[3]),
                    Level = int.Parse(args[4]),
                    AdCount = ParseList(args[5], capacity),
                    newEquipCount = ParseList(args[6], capacity),
                };
                using (var stream = File.Create(args[1])) formatter.Serialize(stream, data);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                GameData data;
                using (var stream = File.OpenRead(args[1])) data = (GameData)formatter.Deserialize(stream);
                Console.WriteLine("{0} {1} {2} {3} {4}", data.NoviceGuide, data.Gold, data.Level, Show(data.AdCount),
                                  Show(data.newEquipCount));
                return 0;
            }
            Console.Error.WriteLine("usage: write FILE NOVICE GOLD LEVEL ADCOUNT NEWEQUIPCOUNT [CAPACITY] | read FILE");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e);
            return 1;
        }
    }
}
