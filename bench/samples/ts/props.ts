type Props = {
  title: string;
  count?: number;
};
